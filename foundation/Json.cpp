/*
 * Reads JSON text into a tree of JsonValue, gives typed access to that tree, and writes it back as
 * compact text. Reading starts in Deserialize, which runs a Parser over the caller's bytes:
 * NextToken classifies what comes next, ParseByToken picks the matching routine, and objects and
 * arrays recurse through these two. The routines share one cursor, so each relies on the position
 * the previous one left. Writing is a recursive walk that appends to a single string. The two
 * halves are tied by the decimal point: the writer puts one in each finite double because the
 * reader tells doubles from integers by it alone.
 */
#include "foundation/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavlo {

// ---------------------------------------------------------------------------------
// Value accessors and writer

bool JsonValue::AsBool(bool fallback) const {
    auto* v = std::get_if<bool>(&_value);
    return v ? *v : fallback;
}

// A double is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and values too
// large, such as 1e19, give the fallback.
std::int64_t JsonValue::AsInt64(std::int64_t fallback) const {
    if (auto* i = std::get_if<std::int64_t>(&_value)) return *i;
    if (auto* d = std::get_if<double>(&_value)) {
        // 2^63 is exact as a double; anything at or past it does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        if (std::isfinite(*d) && *d > -kLimit - 1.0 && *d < kLimit) return static_cast<std::int64_t>(*d);
    }
    return fallback;
}

double JsonValue::AsDouble(double fallback) const {
    if (auto* d = std::get_if<double>(&_value)) return *d;
    // Integers beyond 2^53 in magnitude may be rounded here, since a double has 53 bits of
    // precision.
    if (auto* i = std::get_if<std::int64_t>(&_value)) return static_cast<double>(*i);
    return fallback;
}

const std::string& JsonValue::AsString() const {
    // The result is a reference, so the empty string has to outlive the call; one shared constant
    // serves every value of another kind.
    static const std::string empty;
    auto* v = std::get_if<std::string>(&_value);
    return v ? *v : empty;
}

std::string JsonValue::AsString(std::string_view fallback) const {
    auto* v = std::get_if<std::string>(&_value);
    return v ? *v : std::string(fallback);
}

const JsonValue::List& JsonValue::AsList() const {
    static const List empty;
    auto* v = std::get_if<List>(&_value);
    return v ? *v : empty;
}

const JsonValue::Map& JsonValue::AsMap() const {
    static const Map empty;
    auto* v = std::get_if<Map>(&_value);
    return v ? *v : empty;
}

JsonValue::List& JsonValue::MutableList() {
    // Switching kind discards the old content, and with it any reference or pointer previously
    // obtained into this value.
    if (!IsList()) _value = List{};
    return std::get<List>(_value);
}

JsonValue::Map& JsonValue::MutableMap() {
    if (!IsMap()) _value = Map{};
    return std::get<Map>(_value);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    auto* map = std::get_if<Map>(&_value);
    if (!map) return nullptr;
    // The map's transparent comparison lets the view be compared directly, without building a
    // temporary std::string for the key.
    auto it = map->find(key);
    return it == map->end() ? nullptr : &it->second;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // Returning a shared none value lets look-ups be chained: v["a"]["b"] is none when "a" is
    // missing or is not a map. A stored null looks the same as a missing key here; Find tells them
    // apart.
    static const JsonValue none;
    auto* v = Find(key);
    return v ? *v : none;
}

std::size_t JsonValue::Size() const {
    if (auto* list = std::get_if<List>(&_value)) return list->size();
    if (auto* map = std::get_if<Map>(&_value)) return map->size();
    return 0;
}

namespace {

// Writes text as a quoted JSON string, copying unescaped stretches in one piece. For a"b, the
// quote at index 1 flushes "a", sets run to 2 and writes \", and the append after the loop adds
// "b".
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the stretch that needs no escaping
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up compare as large values and pass through
        // unescaped; as a signed char they would look like control characters.
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        out += '\\';
        switch (c) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
        }
    }
    out.append(text, run, text.size() - run);
    out += '"';
}

// Writes the shortest digits that read back as the same double, then makes sure there is a decimal
// point. 3.0 is formatted as "3" and becomes "3.0"; 1e20 is formatted as "1e+20" and becomes
// "1.0e+20".
void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t exponent = text.find('e');
    if (text.find('.') != std::string_view::npos) {
        out += text;
    } else if (exponent == std::string_view::npos) {
        out += text;
        out += ".0";
    } else {
        // The ".0" must go before the exponent to remain a valid number. Without it, ParseNumber
        // would take "1e+20" for an integer, which does not fit and would read as 0.
        out += text.substr(0, exponent);
        out += ".0";
        out += text.substr(exponent);
    }
}

}  // namespace

void JsonValue::AppendJson(std::string& out) const {
    switch (GetKind()) {
        case Kind::None: out += "null"; break;
        case Kind::Bool: out += std::get<bool>(_value) ? "true" : "false"; break;
        case Kind::Int64: {
            // The longest int64 text is 20 characters, the minimum with its sign. to_chars writes
            // no terminator, so the end comes from result.ptr.
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<std::int64_t>(_value));
            out.append(buffer, result.ptr);
            break;
        }
        case Kind::Double: AppendDouble(out, std::get<double>(_value)); break;
        case Kind::String: AppendQuoted(out, std::get<std::string>(_value)); break;
        case Kind::List: {
            out += '[';
            bool first = true;
            for (const auto& item : std::get<List>(_value)) {
                if (!first) out += ',';
                first = false;
                item.AppendJson(out);
            }
            out += ']';
            break;
        }
        case Kind::Map: {
            out += '{';
            bool first = true;
            // The map iterates in key order, so equal maps give identical text whatever order
            // their entries were added in.
            for (const auto& [key, item] : std::get<Map>(_value)) {
                if (!first) out += ',';
                first = false;
                AppendQuoted(out, key);
                out += ':';
                item.AppendJson(out);
            }
            out += '}';
            break;
        }
    }
}

std::string JsonValue::ToJsonString() const {
    std::string out;
    AppendJson(out);
    return out;
}

// ---------------------------------------------------------------------------------
// Reader: one forward pass over the bytes; a token is decided by one look at the next
// character, and nothing is read twice.

namespace {

// None stands for both the end of the text and a word that is not recognised; the containers treat
// the two alike.
enum class Token { None, CurlyOpen, CurlyClose, SquaredOpen, SquaredClose, Colon, Comma, String, Number, True, False, Null };

// Bytes of the Unicode white-space character starting at p, or 0.
inline std::size_t WhiteSpaceLength(const char* p, const char* end) {
    // Reads *p unconditionally, so callers must make sure p is before end.
    auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) return (c == ' ' || (c >= 0x09 && c <= 0x0D)) ? 1 : 0;
    std::size_t left = static_cast<std::size_t>(end - p);
    // Bytes past the end count as 0, which matches no sequence below, so a character cut off by
    // the end of the text is not white space.
    auto b1 = left > 1 ? static_cast<unsigned char>(p[1]) : 0;
    auto b2 = left > 2 ? static_cast<unsigned char>(p[2]) : 0;
    switch (c) {
        case 0xC2: return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;  // U+0085, U+00A0
        case 0xE1: return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;  // U+1680
        case 0xE2:
            if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
                return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
            return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;  // U+205F
        case 0xE3: return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;  // U+3000
        default: return 0;
    }
}

inline bool IsWordBreak(char c) {
    switch (c) {
        case '{': case '}': case '[': case ']': case ',': case ':': case '"': return true;
        default: return false;
    }
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one code point in one to four bytes, for example U+20AC as E2 82 AC. It does not check
// for surrogates; StringBuilder replaces or combines them before calling.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Builds a string from UTF-8 runs and UTF-16 code units, pairing surrogates that
// arrive one after the other.
class StringBuilder {
public:
    void AppendRun(const char* begin, const char* end) {
        // An empty run must leave a pending high surrogate alone: ParseString reports an empty run
        // between two adjacent escapes, and flushing there would split every escaped pair.
        if (begin == end) return;
        FlushPending();
        _out.append(begin, end);
    }
    void AppendChar(char c) {
        FlushPending();
        _out += c;
    }
    void AppendUnit(std::uint32_t unit) {
        // A high unit is held back until the next input shows whether it has a partner. D83D then
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. After two highs in a row, the first
        // becomes U+FFFD and the second waits in its place.
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (_pendingHigh) {
            if (low) {
                AppendUtf8(_out, 0x10000 + ((_pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                _pendingHigh = 0;
                return;
            }
            FlushPending();
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            _pendingHigh = unit;
        } else {
            AppendUtf8(_out, low ? kReplacement : unit);
        }
    }
    std::string Take() {
        // The text may end on an unpaired high surrogate, which still has to be written as U+FFFD.
        FlushPending();
        return std::move(_out);
    }

private:
    void FlushPending() {
        if (!_pendingHigh) return;
        AppendUtf8(_out, kReplacement);
        _pendingHigh = 0;
    }
    std::string _out;
    // The high surrogate waiting for its low half; 0 means none, which is unambiguous because 0 is
    // not a surrogate.
    std::uint32_t _pendingHigh = 0;
};

// A word of digits, an optional sign and an optional exponent, as a 64-bit integer.
// "1e3" is 1000; "10e-1" is 1; anything not a whole number that fits gives 0.
std::int64_t ParseIntegerWord(std::string_view word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    std::size_t digitsBegin = i;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i;
    std::string_view digits = word.substr(digitsBegin, i - digitsBegin);
    if (digits.empty()) return 0;
    long long exponent = 0;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < word.size() && (word[i] == '-' || word[i] == '+')) negativeExponent = word[i++] == '-';
        std::size_t expBegin = i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') {
            // Past a few thousand the answer is decided (0 or no fit); stop counting.
            if (exponent < 100000) exponent = exponent * 10 + (word[i] - '0');
            ++i;
        }
        if (i == expBegin) return 0;
        if (negativeExponent) exponent = -exponent;
    }
    // The whole word must have been consumed, so "12abc" is 0 rather than 12.
    if (i != word.size()) return 0;

    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    // Leading zeros are gone, so the digit count now reflects the size of the number. A zero
    // returns here whatever its exponent, as in "0e99999".
    if (digits.empty()) return 0;
    if (exponent < 0) {
        // Dividing must leave a whole number: the dropped digits must all be zeros.
        auto drop = static_cast<std::size_t>(-exponent);
        // Dropping every digit would leave a fraction below 1: "10e-2" is 0.1, so it gives 0,
        // while "100e-2" drops two zeros and gives 1.
        if (drop >= digits.size()) return 0;
        for (std::size_t k = digits.size() - drop; k < digits.size(); ++k)
            if (digits[k] != '0') return 0;
        digits.remove_suffix(drop);
        exponent = 0;
    }
    // The largest int64 has 19 digits, so anything longer cannot fit. This also keeps the
    // zero-appending loop below to a few steps however large the exponent was.
    if (static_cast<long long>(digits.size()) + exponent > 19) return 0;
    // Accumulate as a negative number: its range holds the int64 minimum.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    auto push = [&](int digit) {
        // Tests before multiplying, because signed overflow is undefined. Division truncates
        // toward zero, which is the exact bound here: with value -922337203685477580, digit 8
        // passes and reaches the minimum, while digit 9 is refused.
        if (value < (kMin + digit) / 10) return false;
        value = value * 10 - digit;
        return true;
    };
    for (char c : digits)
        if (!push(c - '0')) return 0;
    for (long long k = 0; k < exponent; ++k)
        if (!push(0)) return 0;
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign
        // does not fit.
        if (value == kMin) return 0;
        value = -value;
    }
    return value;
}

double ParseDoubleWord(std::string_view word) {
    double value = 0.0;
    auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must span the whole word: "1.5x" gives 0.0 and not 1.5. A value outside the range
    // of double also gives 0.0.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return 0.0;
    return value;
}

class Parser {
public:
    // Keeps only pointers into the caller's text, which must stay alive while parsing. The
    // resulting values hold their own copies of strings.
    Parser(const char* begin, const char* end) : _p(begin), _end(end) {}

    JsonValue ParseValue() { return ParseByToken(NextToken()); }

private:
    void SkipWhiteSpace() {
        while (_p < _end) {
            std::size_t n = WhiteSpaceLength(_p, _end);
            if (n == 0) return;
            _p += n;
        }
    }

    std::string_view ReadWord() {
        const char* begin = _p;
        while (_p < _end && !IsWordBreak(*_p) && WhiteSpaceLength(_p, _end) == 0) ++_p;
        return {begin, static_cast<std::size_t>(_p - begin)};
    }

    // What is consumed depends on the token. Closing brackets, commas and words are passed;
    // opening brackets, quotes, colons and the first character of a number stay under the cursor
    // for the routine that handles them.
    Token NextToken() {
        SkipWhiteSpace();
        if (_p == _end) return Token::None;
        switch (*_p) {
            case '{': return Token::CurlyOpen;
            case '[': return Token::SquaredOpen;
            case '"': return Token::String;
            case ':': return Token::Colon;
            case '}': ++_p; return Token::CurlyClose;
            case ']': ++_p; return Token::SquaredClose;
            case ',': ++_p; return Token::Comma;
            case '-': case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                return Token::Number;
            default: break;
        }
        std::string_view word = ReadWord();
        if (word == "true") return Token::True;
        if (word == "false") return Token::False;
        if (word == "null") return Token::Null;
        return Token::None;
    }

    // Takes a token already read, so the cursor must be where NextToken left it. Any token that
    // cannot start a value, and null itself, gives none.
    JsonValue ParseByToken(Token token) {
        switch (token) {
            case Token::String: return JsonValue(ParseString());
            case Token::Number: return ParseNumber();
            case Token::CurlyOpen: return ParseObject();
            case Token::SquaredOpen: return ParseArray();
            case Token::True: return JsonValue(true);
            case Token::False: return JsonValue(false);
            default: return JsonValue();
        }
    }

    // Starts at whatever character is present, taking it as the opening quote.
    std::string ParseString() {
        StringBuilder out;
        if (_p < _end) ++_p;
        const char* quote = nullptr;  // the next '"' at or after _p, found once per stretch
        while (_p < _end) {
            // An escaped quote ends up behind the cursor once its escape is read, and only then is
            // the next one searched for. Looking for backslashes only up to the quote keeps the
            // scan from running over the rest of the document for every string.
            if (!quote || quote < _p) {
                quote = static_cast<const char*>(std::memchr(_p, '"', static_cast<std::size_t>(_end - _p)));
                if (!quote) quote = _end;
            }
            auto* backslash =
                static_cast<const char*>(std::memchr(_p, '\\', static_cast<std::size_t>(quote - _p)));
            const char* stop = backslash ? backslash : quote;
            out.AppendRun(_p, stop);
            _p = stop;
            // Without a closing quote the string runs to the end of the text and keeps what was
            // read.
            if (_p == _end) break;
            if (*_p == '"') {
                ++_p;
                break;
            }
            if (++_p == _end) break;  // a backslash as the last character ends the string
            char c = *_p++;
            switch (c) {
                case '"': case '\\': case '/': out.AppendChar(c); break;
                case 'b': out.AppendChar('\b'); break;
                case 'f': out.AppendChar('\f'); break;
                case 'n': out.AppendChar('\n'); break;
                case 'r': out.AppendChar('\r'); break;
                case 't': out.AppendChar('\t'); break;
                case 'u': out.AppendUnit(ReadEscapeUnit()); break;
                default: break;  // an unknown escape vanishes with its backslash
            }
        }
        return out.Take();
    }

    std::uint32_t ReadEscapeUnit() {
        if (_end - _p < 4) throw JsonParseError("JSON \\u escape is cut short by the end of the text");
        std::uint32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            int digit = HexDigit(_p[k]);
            if (digit < 0) throw JsonParseError("JSON \\u escape is not followed by four hexadecimal digits");
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        // The cursor moves only after all four digits have been accepted.
        _p += 4;
        return unit;
    }

    JsonValue ParseNumber() {
        std::string_view word = ReadWord();
        // The point alone decides the kind: "1e3" becomes the integer 1000, "1.0" a double.
        if (word.find('.') == std::string_view::npos) return JsonValue(ParseIntegerWord(word));
        return JsonValue(ParseDoubleWord(word));
    }

    // Counts one open object or array for as long as its routine runs, so every return and every
    // exception restores the depth. Level 512 is accepted and level 513 throws.
    struct DepthGuard {
        explicit DepthGuard(int& depth) : _depth(depth) {
            if (++_depth > Json::kMaxDepth) {
                // The destructor does not run for an object whose constructor throws, so the count
                // is undone by hand.
                --_depth;
                throw JsonParseError("JSON nesting is deeper than " + std::to_string(Json::kMaxDepth) + " levels");
            }
        }
        ~DepthGuard() { --_depth; }
        int& _depth;
    };

    JsonValue ParseObject() {
        DepthGuard guard(_depth);
        ++_p;  // '{'
        JsonValue::Map map;
        for (;;) {
            Token token = NextToken();
            // Commas are skipped wherever an entry may start, so leading, repeated and trailing
            // ones have no effect.
            if (token == Token::Comma) continue;
            // An object cut short reads as none as a whole; the entries gathered so far are
            // dropped.
            if (token == Token::None) return {};
            if (token == Token::CurlyClose) return JsonValue(std::move(map));
            std::string key = ParseString();
            if (NextToken() != Token::Colon) return {};
            ++_p;  // ':'
            // For a repeated key the last value wins: {"a":1,"a":2} holds 2.
            map.insert_or_assign(std::move(key), ParseValue());
        }
    }

    // A ':' where an array expects a value is malformed structure, like a missing ':'
    // in an object: the whole array reads as none.
    JsonValue ParseArray() {
        DepthGuard guard(_depth);
        ++_p;  // '['
        JsonValue::List list;
        for (;;) {
            Token token = NextToken();
            if (token == Token::Comma) continue;
            if (token == Token::None || token == Token::Colon) return {};
            if (token == Token::SquaredClose) return JsonValue(std::move(list));
            // The token goes along because words such as true are already consumed; calling
            // ParseValue here would skip to the following token. Commas are not required, so [1 2]
            // has two elements.
            list.push_back(ParseByToken(token));
        }
    }

    const char* _p;
    const char* _end;
    int _depth = 0;
};

}  // namespace

JsonValue Json::Deserialize(std::string_view json) {
    // Empty text makes begin equal to end, and the first token is then None, which gives a none
    // value.
    Parser parser(json.data(), json.data() + json.size());
    return parser.ParseValue();
}

JsonValue Json::Deserialize(const char* json) {
    // Building a string_view from a null pointer is undefined, so null is handled first. This
    // overload reads up to the first NUL character, while the other takes the length from the
    // view.
    if (!json) return {};
    return Deserialize(std::string_view(json));
}

}  // namespace tavlo
