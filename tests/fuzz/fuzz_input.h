// Takes a fuzz input apart: fixed-size values from the front, the rest as
// text. Reading past the end yields zeros and empty texts, never an error,
// so every input is a valid call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = sizeof value < Left() ? sizeof value : Left();
        if (n) std::memcpy(&value, data_ + offset_, n);
        offset_ += n;
        return value;
    }

    // Up to `limit` bytes as they stand.
    std::string Bytes(std::size_t limit) {
        const std::size_t n = limit < Left() ? limit : Left();
        std::string bytes(reinterpret_cast<const char*>(data_ + offset_), n);
        offset_ += n;
        return bytes;
    }

    std::string Rest() { return Bytes(Left()); }

    // The rest as little-endian UTF-16 units, lone surrogates and all; an odd
    // last byte is dropped.
    std::u16string RestAsUtf16() {
        std::u16string text;
        while (Left() >= 2) text.push_back(Take<char16_t>());
        offset_ = size_;
        return text;
    }

    std::size_t Left() const { return size_ - offset_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};
