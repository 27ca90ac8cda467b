#pragma once

// What the fuzz harnesses share: a check that stops the run when a property
// fails (libFuzzer and the replay both report it as a crash), a reader of
// typed values from the fuzzer's bytes, and the Qt application object that
// some code needs.

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(cond)                                                                              \
    do {                                                                                              \
        if (!(cond)) {                                                                                \
            std::fprintf(stderr, "fuzz: property broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

namespace fuzz {

// Reads values from the front of the input; once it runs out, every value is zero or empty.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t left() const { return m_size - m_pos; }

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    template <class T>
    T number()
    {
        T value{};
        unsigned char raw[sizeof(T)] = {};
        const std::size_t n = std::min(sizeof(T), left());
        std::memcpy(raw, m_data + m_pos, n);
        m_pos += n;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    // A run of bytes whose length comes first (one byte: up to 255).
    std::string chunk()
    {
        const std::size_t n = std::min<std::size_t>(byte(), left());
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }

    std::string rest()
    {
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), left());
        m_pos = m_size;
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Created once, on first use, for code that reads the program's folder or loads Qt plugins.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "lupario-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// The program's log lines, written for every rejected input, only slow the run down.
inline void quiet()
{
    static const bool once = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("lupario.*=false"));
        return true;
    }();
    (void)once;
}

} // namespace fuzz
