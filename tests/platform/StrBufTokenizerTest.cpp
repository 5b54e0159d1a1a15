/*
 * Tests CStrTokenizer, which walks through a source string in both directions and puts each token
 * into a string supplied by the caller. The tokenizer keeps a position between calls: a token
 * found going forward leaves it just behind the token, one found going backward just before it,
 * and npos means before the start. Each step therefore depends on the ones before it. RunSteps
 * checks such sequences of Advance, while the other tests call NextToken, PrevToken and SeekToken
 * directly.
 */
#include "platform/StrBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t npos = CStrBuf::npos;

std::string Text(const CStrBuf& s) { return std::string(s.GetBuffer(), s.GetLength()); }

struct Step {
    int32_t advance;  // passed to Advance
    const char* token;
    // Expected position after the step, not before it.
    uint32_t position;
};

// Indices of " ab,,cd  e ": a=1 b=2 ,=3 ,=4 c=5 d=6 blanks 7 8, e=9, blank 10.
const char kSource[] = " ab,,cd  e ";

void RunSteps(const std::vector<Step>& steps)
{
    const CStrBuf source(kSource, 0);
    const CStrBuf delimiters(" ,", 0);
    CStrBuf token(1u);
    CStrTokenizer tokenizer(source, delimiters, token);
    EXPECT_EQ(tokenizer.GetPosition(), npos);
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++) + " advance " + std::to_string(s.advance));
        CStrBuf& result = tokenizer.Advance(s.advance);
        // The result is the caller's own string, so the next step overwrites it; a token that is
        // to be kept must be copied.
        EXPECT_EQ(&result, &token);
        EXPECT_EQ(Text(token), s.token);
        EXPECT_EQ(tokenizer.GetPosition(), s.position);
    }
}

TEST(StrTokenizer, ForwardThenBackward)
{
    // The first step back starts at 11, skips the blank at 10, finds 'e' at 9 and stops at 8.
    RunSteps({
        {1, "ab", 3},
        {1, "cd", 7},
        {1, "e", 10},
        {1, "", 11},  // nothing left; the position stays at the end
        {1, "", 11},
        {-1, "e", 8},
        {-1, "cd", 4},
        {-1, "ab", 0},
        {-1, "", npos},
        {-1, "", npos},
        {1, "ab", 3},  // from before the start again
    });
}

TEST(StrTokenizer, AdvanceSeveralStepsStopsAtTheFirstEmptyToken)
{
    // Ten steps from 4 pass "cd" and "e" and end with the empty token at 11. Two steps back from
    // there give "e" and then "cd".
    RunSteps({
        {2, "cd", 7},
        {-1, "cd", 4},  // stepping back from after a token gives that token
        {10, "", 11},
        {-2, "cd", 4},
        {-10, "", npos},
        {0, "", npos},
    });
}

TEST(StrTokenizer, NextTokenAndPrevTokenCalledDirectly)
{
    const CStrBuf source("a,b", 0);
    const CStrBuf delimiters(",", 0);
    CStrBuf token(1u);
    CStrTokenizer tokenizer(source, delimiters, token);
    EXPECT_EQ(Text(tokenizer.NextToken()), "a");
    EXPECT_EQ(Text(tokenizer.NextToken()), "b");
    EXPECT_EQ(Text(tokenizer.NextToken()), "");
    // The failed step forward left the position at the end, so the last token comes back once
    // more.
    EXPECT_EQ(Text(tokenizer.PrevToken()), "b");
    EXPECT_EQ(Text(tokenizer.PrevToken()), "a");
    EXPECT_EQ(Text(tokenizer.PrevToken()), "");
}

TEST(StrTokenizer, SeekTokenTable)
{
    // Going backward, the character at the position can be the end of the token: from 6 the whole
    // "cd" is found, while going forward from 6 gives only "d".
    const struct {
        uint32_t position;
        bool forward;
        const char* token;
        uint32_t after;
    } cases[] = {
        // clang-format off
        {5, true, "cd", 7},
        {6, true, "d", 7},      // a position inside a token starts there
        {3, true, "cd", 7},     // delimiters are skipped first
        {100, true, "", 11},    // clamped to the last character, a blank
        {6, false, "cd", 4},
        {3, false, "ab", 0},
        {100, false, "e", 8},
        {0, false, "", npos},
        {0, true, "ab", 3},
        // clang-format on
    };
    const CStrBuf source(kSource, 0);
    const CStrBuf delimiters(" ,", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.forward ? " forward" : " backward"));
        CStrBuf token("old", 0);
        CStrTokenizer tokenizer(source, delimiters, token);
        EXPECT_EQ(Text(tokenizer.SeekToken(c.position, c.forward)), c.token);
        EXPECT_EQ(tokenizer.GetPosition(), c.after);
    }
}

TEST(StrTokenizer, DegenerateSourcesAndDelimiters)
{
    // The delimiters are a set of single characters, so "; " splits at either one and not only at
    // the pair.
    const struct {
        const char* source;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", " ", {}},
        {"   ", " ", {}},
        {"abc", " ", {"abc"}},
        {"a b", "", {"a b"}},  // no delimiters: one token
        {"a;b c", "; ", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.source + "\" by \"" + c.delimiters + "\"");
        const CStrBuf source(c.source, 0);
        const CStrBuf delimiters(c.delimiters, 0);
        CStrBuf token(1u);
        CStrTokenizer forward(source, delimiters, token);
        std::vector<std::string> seen;
        while (!forward.NextToken().IsEmpty()) seen.push_back(Text(token));
        EXPECT_EQ(seen, c.tokens);

        CStrTokenizer backward(source, delimiters, token);
        // Clamps to the last character and already fetches the last token, so the loop looks at
        // token before it calls PrevToken. Inserting at the front restores the source order.
        backward.SeekToken(npos, false);
        std::vector<std::string> back;
        for (CStrBuf* t = &token; !t->IsEmpty(); t = &backward.PrevToken())
            back.insert(back.begin(), Text(*t));
        EXPECT_EQ(back, c.tokens);
    }
}

TEST(StrTokenizer, ExternalTokenIsCut)
{
    const CStrBuf source("abcdef gh", 0);
    const CStrBuf delimiters(" ", 0);
    char buf[4];
    CStrBuf token(buf, 4, "");
    CStrTokenizer tokenizer(source, delimiters, token);
    EXPECT_EQ(Text(tokenizer.NextToken()), "abc");
    EXPECT_EQ(tokenizer.GetPosition(), 6u);  // the position still passes the whole token
    // If the position followed the cut text, this would be "def".
    EXPECT_EQ(Text(tokenizer.NextToken()), "gh");
}

}  // namespace
