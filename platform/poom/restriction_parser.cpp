// Restriction texts -> expression trees, by recursive descent:
//     or-expr  := and-expr { "or" and-expr }
//     and-expr := unary { "and" unary }
//     unary    := "not" unary | "(" or-expr ")" | [Property] op literal
// Nesting is limited so a hostile text cannot exhaust the stack.
#include <cctype>

#include "platform/poom.h"
#include "poom/restriction.h"
#include "poom/variant_time.h"
#include "pim/utf.h"

namespace daybrite::poom {
namespace {

// Each "not" and each "(" adds one level in Unary. A chain of "and" or "or" adds none.
constexpr int kMaxDepth = 64;

// End marks both the end of the text and a default Token.
enum class TokenKind { End, Open, Close, Property, Operator, Quoted, Number, Word };

// `offset` is the code-unit position the token starts at, quoted in error messages.
struct Token {
    TokenKind kind = TokenKind::End;
    std::u16string text;  // property name, quoted text, operator, word or digits
    std::size_t offset = 0;
};

// Also skips U+00A0, the no-break space.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// ASCII only: a non-ASCII letter outside quotes or brackets is an unexpected character.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

class Lexer {
public:
    // Keeps only a view, so the text must outlive the lexer.
    explicit Lexer(std::u16string_view text) : text_(text) {}

    // False with `error` set on a character no token starts with.
    bool Next(Token& token, std::string& error) {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        token = Token{};
        token.offset = pos_;
        // At the end it returns an End token with the text's length as offset; further calls
        // return End again.
        if (pos_ == text_.size()) return true;
        char16_t c = text_[pos_];
        if (c == u'(' || c == u')') {
            token.kind = c == u'(' ? TokenKind::Open : TokenKind::Close;
            ++pos_;
            return true;
        }
        if (c == u'[') return Bracketed(token, error);
        if (c == u'"' || c == u'\'') return QuotedText(token, error);
        if (c == u'<' || c == u'>' || c == u'=') return Operator(token);
        // A '-' starts a number only when a digit follows it; otherwise it is an error.
        if (IsDigit(c) || (c == u'-' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) return Digits(token);
        if (IsLetter(c)) return WordToken(token);
        error = "unexpected character at " + std::to_string(pos_);
        return false;
    }

private:
    // The name runs to the first ']' with no escape, so a name cannot contain ']'.
    bool Bracketed(Token& token, std::string& error) {
        std::size_t close = text_.find(u']', pos_);
        if (close == std::u16string_view::npos) {
            error = "unclosed '[' at " + std::to_string(pos_);
            return false;
        }
        token.kind = TokenKind::Property;
        token.text = std::u16string(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return true;
    }

    // A doubled quote inside stands for one.
    bool QuotedText(Token& token, std::string& error) {
        // Either quote may open a text; only the same one closes it, and the other is literal. For
        // example, 'O''Brien' reads as O'Brien.
        char16_t quote = text_[pos_];
        std::size_t start = pos_++;
        while (pos_ < text_.size()) {
            char16_t c = text_[pos_++];
            if (c != quote) {
                token.text.push_back(c);
            } else if (pos_ < text_.size() && text_[pos_] == quote) {
                token.text.push_back(c);
                ++pos_;
            } else {
                token.kind = TokenKind::Quoted;
                return true;
            }
        }
        error = "unclosed quote at " + std::to_string(start);
        return false;
    }

    // A second character joins only as "<=", ">=" or "<>". "=" always stands alone, so "=>" lexes
    // as "=" then ">", which makes the literal fail.
    bool Operator(Token& token) {
        token.kind = TokenKind::Operator;
        token.text.push_back(text_[pos_++]);
        if (pos_ < text_.size() && token.text[0] != u'=' && (text_[pos_] == u'=' || (token.text[0] == u'<' && text_[pos_] == u'>')))
            token.text.push_back(text_[pos_++]);
        return true;
    }

    // Digits only, with no decimal point: "1.5" lexes "1", then '.' is an unexpected character.
    bool Digits(Token& token) {
        token.kind = TokenKind::Number;
        token.text.push_back(text_[pos_++]);
        while (pos_ < text_.size() && IsDigit(text_[pos_])) token.text.push_back(text_[pos_++]);
        return true;
    }

    // A letter, then letters or digits: "and2" is one word and is not the keyword.
    bool WordToken(Token& token) {
        token.kind = TokenKind::Word;
        while (pos_ < text_.size() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_])))
            token.text.push_back(text_[pos_++]);
        return true;
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
};

// Keywords ignore case, so "AND" and "Not" work.
bool IsWord(const Token& token, std::u16string_view word) {
    return token.kind == TokenKind::Word && CompareText(token.text, word) == 0;
}

// Operators are matched exactly; the lexer builds no others.
std::optional<CompareOp> OperatorOf(const std::u16string& text) {
    if (text == u"<") return CompareOp::Less;
    if (text == u"<=") return CompareOp::LessEqual;
    if (text == u">") return CompareOp::Greater;
    if (text == u">=") return CompareOp::GreaterEqual;
    if (text == u"=") return CompareOp::Equal;
    if (text == u"<>") return CompareOp::NotEqual;
    return std::nullopt;
}

class Parser {
public:
    Parser(std::u16string_view text, FolderKind folder, LCID locale)
        : lexer_(text), folder_(folder), locale_(locale) {}

    // Reads the first token before the descent, which always expects token_ to hold the next
    // token. A token left after the tree, as in "[Complete] = 0 )", is an error.
    ParseResult Run() {
        ParseResult result;
        if (!Advance()) return Fail();
        auto tree = OrExpr(0);
        if (!tree) return Fail();
        if (token_.kind != TokenKind::End) {
            error_ = "unexpected text at " + std::to_string(token_.offset);
            return Fail();
        }
        result.tree = std::move(tree);
        return result;
    }

private:
    using Node = std::unique_ptr<Restriction>;

    // Uses the recorded error when there is one; otherwise the text falls back to "empty
    // restriction".
    ParseResult Fail() { return ParseResult{nullptr, error_.empty() ? "empty restriction" : error_}; }

    bool Advance() { return lexer_.Next(token_, error_); }

    // Keeps only the first error. Callers unwind with nullptr, and the innermost message survives.
    Node Error(std::string message) {
        if (error_.empty()) error_ = std::move(message) + " at " + std::to_string(token_.offset);
        return nullptr;
    }

    // Joins operands of one operator into a single node.
    Node Chain(int depth, Restriction::Kind kind, std::u16string_view keyword) {
        // Or operands are and-expressions, so "and" binds tighter: "A or B and C" reads as A or (B
        // and C).
        Node first = kind == Restriction::Kind::Or ? AndExpr(depth) : Unary(depth);
        if (!first || !IsWord(token_, keyword)) return first;
        auto joined = std::make_unique<Restriction>();
        joined->kind = kind;
        joined->children.push_back(std::move(first));
        while (IsWord(token_, keyword)) {
            if (!Advance()) return nullptr;
            Node next = kind == Restriction::Kind::Or ? AndExpr(depth) : Unary(depth);
            if (!next) return nullptr;
            joined->children.push_back(std::move(next));
        }
        return joined;
    }

    Node OrExpr(int depth) { return Chain(depth, Restriction::Kind::Or, u"or"); }
    Node AndExpr(int depth) { return Chain(depth, Restriction::Kind::And, u"and"); }

    // The depth check comes first, so even a plain comparison at the limit fails.
    Node Unary(int depth) {
        if (depth >= kMaxDepth) return Error("nested too deeply");
        if (IsWord(token_, u"not")) {
            if (!Advance()) return nullptr;
            Node operand = Unary(depth + 1);
            if (!operand) return nullptr;
            auto node = std::make_unique<Restriction>();
            node->kind = Restriction::Kind::Not;
            node->children.push_back(std::move(operand));
            return node;
        }
        if (token_.kind == TokenKind::Open) {
            if (!Advance()) return nullptr;
            Node inner = OrExpr(depth + 1);
            if (!inner) return nullptr;
            if (token_.kind != TokenKind::Close) return Error("expected ')'");
            if (!Advance()) return nullptr;
            // Parentheses give no node of their own; they only group.
            return inner;
        }
        return ComparisonNode();
    }

    // Looks up the property per folder at parse time, so the comparison carries its type and later
    // evaluation needs no lookups.
    Node ComparisonNode() {
        if (token_.kind != TokenKind::Property) return Error("expected a [property]");
        auto info = FindProperty(folder_, token_.text);
        if (!info) return Error("unknown property [" + pim::Utf16ToUtf8(token_.text) + "]");
        auto node = std::make_unique<Restriction>();
        node->comparison.property = *info;
        if (!Advance()) return nullptr;
        auto op = token_.kind == TokenKind::Operator ? OperatorOf(token_.text) : std::nullopt;
        if (!op) return Error("expected a comparison operator");
        node->comparison.op = *op;
        if (!Advance()) return nullptr;
        // The error offset is the literal's, because token_ still holds it.
        if (!ReadLiteral(node->comparison)) return Error("a value of the wrong kind for [" + pim::Utf16ToUtf8(info->name) + "]");
        // Steps past the literal so the caller sees "and", "or", ")" or End.
        if (!Advance()) return nullptr;
        return node;
    }

    // Date needs a quoted text the locale reads, and it works out dateMs once. Text takes any
    // quoted text. Boolean accepts the words true and false, or a number turned to 0 or 1 (5 gives
    // 1). Integer takes a number token.
    bool ReadLiteral(Comparison& comparison) {
        switch (comparison.property.type) {
        case PropType::Date:
            if (token_.kind != TokenKind::Quoted || !ReadDate(token_.text, comparison.date)) return false;
            comparison.dateMs = MsFromDate(comparison.date);
            return true;
        case PropType::Text:
            comparison.text = token_.text;
            return token_.kind == TokenKind::Quoted;
        case PropType::Boolean:
            if (IsWord(token_, u"true") || IsWord(token_, u"false")) {
                comparison.number = IsWord(token_, u"true") ? 1 : 0;
                return true;
            }
            if (!ReadNumber(comparison.number)) return false;
            comparison.number = comparison.number != 0 ? 1 : 0;
            return true;
        case PropType::Integer: return ReadNumber(comparison.number);
        }
        return false;
    }

    bool ReadNumber(long long& value) {
        // At most 18 characters, minus sign included, keep the value below 10^18, so the loop
        // cannot overflow long long.
        if (token_.kind != TokenKind::Number || token_.text.size() > 18) return false;
        bool negative = token_.text[0] == u'-';
        value = 0;
        for (std::size_t i = negative ? 1 : 0; i < token_.text.size(); ++i) value = value * 10 + (token_.text[i] - u'0');
        if (negative) value = -value;
        return true;
    }

    // Reads the text into a SYSTEMTIME through the locale's pictures, then SystemTimeToVariantTime
    // turns it into a DATE; a failure in either step rejects the literal.
    bool ReadDate(const std::u16string& text, double& date) {
        SYSTEMTIME st{};
        if (!ParseLocaleDateTime(locale_, text.c_str(), &st)) return false;
        return SystemTimeToVariantTime(&st, &date) != FALSE;
    }

    Lexer lexer_;
    FolderKind folder_;
    LCID locale_;
    Token token_;
    std::string error_;
};

}  // namespace

// A fresh parser for each call, so calls share no state.
ParseResult ParseRestriction(std::u16string_view text, FolderKind folder, LCID locale) {
    return Parser(text, folder, locale).Run();
}

}  // namespace daybrite::poom
