// The platform library's growable 8-bit string and a tokenizer over it.
//
// Text is code page 1252 (UTF-8 where a caller holds file names). Case
// changes and case-blind comparisons touch ASCII letters only.
#pragma once

#include <cstdarg>
#include <cstdint>

// A NUL-terminated 8-bit string. An owned string keeps its text on the heap
// and grows as needed. An external string works in a caller's buffer of
// fixed size: every operation cuts its text to fit (capacity - 1 characters)
// instead of failing or growing.
//
// Indices and counts are 32-bit; npos (-1) means "not found", "the end" or
// "append".
class CStrBuf {
public:
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    // Owned strings; each allocates exactly the stated capacity.
    CStrBuf() : CStrBuf(1u) {}                          // empty; capacity 1
    explicit CStrBuf(uint32_t capacity);                // empty; capacity at least 1
    CStrBuf(char c, uint32_t spare);                    // capacity spare + 2
    CStrBuf(const char* text, uint32_t spare = 0);      // capacity length + spare + 1
    CStrBuf(const CStrBuf& other, uint32_t spare = 0);  // capacity length + spare + 1
    CStrBuf(const char* text, uint32_t count,
            uint32_t spare);  // at most count characters; capacity count + spare + 1

    // External strings over `buffer` of `size` bytes. A null buffer or a
    // size of 0 gives an empty string that can hold nothing.
    CStrBuf(char* buffer, uint32_t size, const char* text);
    CStrBuf(char* buffer, uint32_t size, char c);
    CStrBuf(char* buffer, uint32_t size, const CStrBuf& other);
    // Over a buffer that already holds text. The text is measured within the
    // buffer only; when no terminator lies in its first size - 1 bytes it is
    // cut at size - 1 in place.
    CStrBuf(uint32_t size, char* buffer);

    ~CStrBuf();

    // Assigns the content; an external string keeps its buffer.
    CStrBuf& operator=(const CStrBuf& other);

    const char* GetBuffer() const { return m_buffer; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsExternal() const { return m_external; }
    bool IsEmpty() const { return m_length == 0; }

    // Makes room for `size` bytes (terminator included) in an owned string.
    // A shortfall of less than 20 bytes takes 20 bytes more. With `keep` the
    // text survives; without it the string becomes empty when it grows.
    void Reserve(uint32_t size, bool keep);

    CStrBuf& Assign(const char* text);
    CStrBuf& Assign(char c);
    CStrBuf& Assign(const CStrBuf& other);
    void Clear() { Assign(""); }

    // Insertion before min(at, length); npos appends. Each returns the index
    // after what was inserted. The text may come from this string itself.
    uint32_t Insert(const char* text, uint32_t at = npos);
    uint32_t InsertN(const char* text, uint32_t count, uint32_t at = npos);
    // Inserts one character; the character 0 cuts the string at min(at, length).
    uint32_t InsertChar(char c, uint32_t at = npos);

    void Delete(uint32_t at, uint32_t count);

    [[nodiscard]] uint32_t Find(char c, uint32_t from = 0) const;
    [[nodiscard]] uint32_t ReverseFind(char c, uint32_t from = npos) const;
    [[nodiscard]] uint32_t FindStr(const char* text, bool ignoreCase = false) const;
    [[nodiscard]] uint32_t ReverseFindStr(const char* text, bool ignoreCase = false) const;

    // Up to `count` characters from `start`; `out` may be this string.
    CStrBuf& Mid(CStrBuf& out, uint32_t start, uint32_t count = npos) const;
    CStrBuf Mid(uint32_t start, uint32_t count = npos) const;

    // The text after the first `open` (from the start when `open` is 0) up to
    // the next `close` (to the end when `close` is 0 or missing). Empty when
    // `open` is given but missing.
    CStrBuf& Between(CStrBuf& out, char open, char close) const;
    CStrBuf Between(char open, char close) const;

    // Copies from `start` like strncpy into `out` (padding with zeros) and
    // writes a 0 after the `count` characters: `out` needs count + 1 bytes.
    void CopyOut(char* out, uint32_t start, uint32_t count) const;

    void ToUpper();
    void ToLower();
    // Remove runs of blanks (0x20 only).
    void TrimLeft();
    void TrimRight();
    void Trim();

    // printf-style formatting into a buffer of at least `size` bytes, never
    // past its capacity. Returns the formatted length; when formatting fails
    // or the text does not fit, the string becomes "E-R-R-O-R" and the result
    // is -1.
    int32_t Format(uint32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The same with size 100.
    CStrBuf& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes two uppercase hexadecimal digits per byte from min(length, at),
    // dropping what followed.
    void AppendHex(const uint8_t* data, uint32_t count, uint32_t at = npos);
    void AppendHex16(uint16_t value, uint32_t at = npos);
    void AppendHex32(uint32_t value, uint32_t at = npos);

    // Reads pairs of hexadecimal digits (either case) from `start` into at
    // most `maxBytes` bytes and returns how many were read. A pair holding
    // any other character fails the whole read: the result is 0.
    [[nodiscard]] uint32_t HexToBytes(uint8_t* out, uint32_t maxBytes, uint32_t start = 0) const;
    // HexToBytes of 2 or 4 bytes combined most significant first; `value`
    // holds the bytes read (0 when none). Returns the number of bytes read.
    [[nodiscard]] uint32_t ParseHex16(uint16_t& value, uint32_t start = 0) const;
    [[nodiscard]] uint32_t ParseHex32(uint32_t& value, uint32_t start = 0) const;

    CStrBuf operator+(char c) const;
    CStrBuf operator+(const char* text) const;
    CStrBuf operator+(const CStrBuf& other) const;

private:
    void InitOwned(uint32_t size);
    void InitExternal(char* buf, uint32_t size);
    CStrBuf& AssignN(const char* text, uint32_t count);
    uint32_t InsertCounted(const char* text, uint32_t count, uint32_t at);
    [[nodiscard]] uint32_t ParseHexBytes(uint32_t maxBytes, uint32_t& value,
                                         uint32_t start) const;  // maxBytes <= 4
    bool PointsInside(const char* text) const;
    int32_t FormatV(uint32_t size, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));

    char* m_buffer;
    uint32_t m_capacity;
    uint32_t m_length;
    bool m_external;
    char m_noRoom[1];  // the buffer of an external string given no usable buffer
};

// Walks the tokens of `source` separated by runs of any of the characters of
// `delimiters`. Source, delimiters and token are borrowed and must outlive
// the tokenizer; each step overwrites the token.
class CStrTokenizer {
public:
    CStrTokenizer(const CStrBuf& source, const CStrBuf& delimiters, CStrBuf& token);
    CStrTokenizer(const CStrBuf&& source, const CStrBuf& delimiters, CStrBuf& token) = delete;
    CStrTokenizer(const CStrBuf& source, const CStrBuf&& delimiters, CStrBuf& token) = delete;

    // The next token after the position; the position is left on the
    // delimiter after it (or the end). An empty token means nothing is left.
    CStrBuf& NextToken();
    // The token at or before the position; the position is left on the
    // delimiter before it (or npos).
    CStrBuf& PrevToken();
    // Steps forward (positive) or backward (negative), stopping at the first
    // empty token; returns the token.
    CStrBuf& Advance(int32_t steps);
    // Moves to `position` (at most the last character) and steps once.
    CStrBuf& SeekToken(uint32_t position, bool forward);

    uint32_t GetPosition() const { return m_position; }

private:
    bool IsDelimiter(char c) const;

    const CStrBuf& m_source;
    const CStrBuf& m_delimiters;
    uint32_t m_position;
    CStrBuf& m_token;
};
