#pragma once

// Names of the cases of a parameter table, made from a text of each case, so a
// case keeps its test name when others are added, removed or reordered.
//
//   INSTANTIATE_TEST_SUITE_P(Top, SqliteText, ::testing::Values(...), CaseName<&TextCase::in>());
//
// The text's letters and digits (others become '_', at most 48 characters),
// then a hash of the whole text, which keeps texts that differ only in
// punctuation or length apart.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

inline std::string caseName(const char* text)
{
    std::string name;
    std::uint32_t hash = 2166136261u;   // FNV-1a
    bool gap = false;
    for (const char* c = text ? text : ""; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        hash = (hash ^ u) * 16777619u;
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!alnum) {
            gap = !name.empty();
            continue;
        }
        if (name.size() >= 48) { continue; }
        if (gap) { name += '_'; }
        gap = false;
        name += char(u);
    }
    static const char digits[] = "0123456789abcdef";
    name += name.empty() ? "x" : "_";
    for (int shift = 28; shift >= 0; shift -= 4) { name += digits[(hash >> shift) & 0xf]; }
    return name;
}

template <auto Text>
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return caseName(info.param.*Text);
    }
};
