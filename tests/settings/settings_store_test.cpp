// The registry form of the Settings record: defaults, block sizes, round
// trips and the loader delay, each in a fresh device.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/settings_registry.h"
#include "support/temp_device.h"

namespace {

// Copies four bytes from a byte offset, so the offset need not be aligned; offset plus 4 must lie
// within the record.
DWORD WordAt(const Settings& record, size_t offset) {
    DWORD word = 0;
    std::memcpy(&word, reinterpret_cast<const BYTE*>(&record) + offset, sizeof word);
    return word;
}

// Every word of the record by offset, as the registry format defines it.
const DWORD kDefaults[63] = {
    1, 1, 1, 1, 1, 8, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1,                         // Content
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x996600, 0xCC0066, 0x000080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0, 0, 0, 0xC0C0C0, 0, 0, 0xFF0000, 0x0000FF, 0x008000, 0x6600CC, 0, 0, 0,  // Colors
    6, 22, 0, 1, 0,                                                            // Appointments
    1, 3, 1,                                                                   // View
    0, 0, 1,                                                                   // Addtl
    45, 95, 0, 0, 0,                                                           // Internal
    0, 0x000000, 0xC68200, 0xFFFFFF, 0x8400E7, 0xFFFFFF, 0xFF0000,             // TimeStat
    0,                                                                         // NoItems, from the zeroed record
};

// Checks every word against kDefaults at offset i times 4; for example, word 5 at offset 20 must
// be 8. The key must exist afterwards, while no "Content" value may exist.
TEST(LoadSettings, WithoutTheKeyCreatesItAndGivesEveryDefault) {
    TempDevice device;
    Settings record{};
    EXPECT_EQ(LoadSettings(&record), ERROR_SUCCESS);
    for (size_t i = 0; i < 63; ++i) {
        EXPECT_EQ(WordAt(record, i * 4), kDefaults[i]) << "record offset " << i * 4;
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\quillmark, inc.\\daybrite plug in", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_FALSE(ReadPlugInValue(u"Content").has_value()) << "loading writes nothing";
}

// Only the 68-byte Content block is written. The 0x123456 set in the Colors block is never stored,
// so the loaded record keeps the default 0x000080.
TEST(LoadSettings, OneStoredBlockLeavesTheOthersAtTheirDefaults) {
    TempDevice device;
    Settings stored{};
    ResetSettings(&stored);
    stored.linesToDisplay = 12;
    stored.dayBoxBkgdWeekends = 0x123456;  // in another block, which is not written
    WritePlugInValue(u"Content", REG_BINARY, &stored, 68);

    Settings record{};
    LoadSettings(&record);
    EXPECT_EQ(record.linesToDisplay, 12u);
    EXPECT_EQ(record.dayBoxBkgdWeekends, 0x000080u);
}

// Every size other than 68 is rejected, including 67 and 72. The record therefore keeps the
// defaults 8 and 1 instead of words filled with 0x11.
TEST(LoadSettings, AValueOfAnotherSizeLeavesItsBlockAtItsDefaults) {
    struct Case {
        const char* what;
        DWORD size;
    } const cases[] = {{"shorter", 64}, {"longer", 72}, {"empty", 0}, {"one byte short", 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDevice device;
        BYTE bytes[72];
        std::memset(bytes, 0x11, sizeof bytes);
        WritePlugInValue(u"Content", REG_BINARY, bytes, c.size);
        Settings record{};
        LoadSettings(&record);
        EXPECT_EQ(record.linesToDisplay, 8u);
        EXPECT_EQ(record.showAppointments, 1u);
    }
}

// NoItems is stored here as REG_DWORD, not as the REG_BINARY that SaveSettings writes; its
// four-byte length is enough for it to be read.
TEST(LoadSettings, NoItemsIsReadWhateverItsTypeWhenItHasFourBytes) {
    TempDevice device;
    DWORD on = 1;
    WritePlugInValue(u"NoItems", REG_DWORD, &on, 4);
    Settings record{};
    LoadSettings(&record);
    EXPECT_EQ(record.showNoItemsText, 1u);
}

// Each word gets its own value 0xA0000000 plus its index, so a block written at the wrong offset
// or in the wrong order fails the memcmp. The block sizes add up to 68+88+20+12+12+20+28+4 = 252
// bytes, which is exactly the 63 words.
TEST(SaveSettings, WritesEightBinaryBlocksThatLoadBackWordForWord) {
    TempDevice device;
    Settings saved{};
    for (size_t i = 0; i < 63; ++i) {
        DWORD word = 0xA0000000u + static_cast<DWORD>(i);  // reserved words too
        std::memcpy(reinterpret_cast<BYTE*>(&saved) + i * 4, &word, 4);
    }
    EXPECT_EQ(SaveSettings(&saved), ERROR_SUCCESS);

    const struct {
        const char16_t* name;
        size_t size;
    } blocks[] = {{u"Content", 68}, {u"Colors", 88}, {u"Appointments", 20}, {u"View", 12},
                  {u"Addtl", 12},   {u"Internal", 20}, {u"TimeStat", 28},   {u"NoItems", 4}};
    for (const auto& block : blocks) {
        auto value = ReadPlugInValue(block.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, REG_BINARY);
        EXPECT_EQ(value->bytes.size(), block.size);
    }

    Settings loaded{};
    LoadSettings(&loaded);
    EXPECT_EQ(std::memcmp(&saved, &loaded, sizeof(Settings)), 0);
}

// The record is filled with 0xAB so that any byte that is written shows up. ResetColors may change
// only bytes 68 to 155, the 88 bytes that follow Content. ResetSettings afterwards still leaves
// showNoItemsText at 0xABABABAB.
TEST(ResetSettings, KeepsShowNoItemsTextAndResetColorsTouchesOnlyTheColorsBlock) {
    Settings record;
    std::memset(&record, 0xAB, sizeof record);
    ResetColors(&record);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        if (i >= 68 && i < 156) continue;
        ASSERT_EQ(bytes[i], 0xAB) << "byte " << i << " outside the Colors block";
    }
    EXPECT_EQ(record.dayBoxBkgdCurrentDay, 0x996600u);
    EXPECT_EQ(record.overdueTaskColor, 0x6600CCu);
    EXPECT_EQ(record.reservedColors48, 0xC0C0C0u);

    ResetSettings(&record);
    EXPECT_EQ(record.showNoItemsText, 0xABABABABu);
    EXPECT_EQ(record.linesToDisplay, 8u);
}

// With no key the delay is 500; with a key but no value it is 15. A stored value is used as it is
// up to 500 and capped above that, and 0xFFFFFFFF is capped too rather than read as negative.
TEST(GetLoaderDelay, FollowsTheStoredValue) {
    struct Case {
        const char* what;
        bool createKey;
        std::optional<DWORD> value;
        DWORD expected;
    } const cases[] = {
        {"no key", false, std::nullopt, 500},
        {"key without value", true, std::nullopt, 15},
        {"a value", true, 120, 120},
        {"zero", true, 0, 0},
        {"just above the cap", true, 501, 500},
        {"compared unsigned", true, 0xFFFFFFFFu, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDevice device;
        if (c.createKey) {
            Settings record{};
            // LoadSettings creates the key when it is missing, as the first test shows.
            LoadSettings(&record);  // creates the key
        }
        // Only the cases with a value write trdelay, so the "key without value" case tests the key
        // alone.
        if (c.value) WritePlugInValue(u"trdelay", REG_DWORD, &*c.value, 4);
        EXPECT_EQ(GetLoaderDelay(), c.expected);
    }
}

// An eight-byte value falls back to 15, the same as a key with no value, and not to the no-key
// 500.
TEST(GetLoaderDelay, AValueTooLongForFourBytesCountsAsUnreadable) {
    TempDevice device;
    ULONGLONG wide = 100;
    WritePlugInValue(u"trdelay", REG_BINARY, &wide, 8);
    EXPECT_EQ(GetLoaderDelay(), 15u);
}

}  // namespace
