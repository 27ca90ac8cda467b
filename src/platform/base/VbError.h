#pragma once

#include <QString>

#include <exception>
#include <string>

namespace base {

// The error object a routine's handler sees: number, text and where it came from.
struct ErrObject {
    long Number = 0;
    QString Description;
    QString Source;
};

// A run-time error raised by our layers (database, files, conversions).
class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description, QString source = {})
        : m_err{number, std::move(description), std::move(source)}, m_what(m_err.Description.toStdString()) {}
    const ErrObject& err() const { return m_err; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ErrObject m_err;
    std::string m_what;
};

// Error numbers our layers raise.
namespace ErrNumber {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long BadFileNameOrNumber = 52;
constexpr long FileNotFound = 53;
constexpr long FileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long ObjectVariableNotSet = 91;
constexpr long InvalidUseOfNull = 94;
constexpr long InvalidPropertyValue = 380;
constexpr long InvalidProcedureCall = 5;
constexpr long DatabaseError = -2147217900;   // what a failed statement raises
constexpr long NoCurrentRecord = 3021;
constexpr long ConnectionClosed = 3704;
} // namespace ErrNumber

// The error object of any exception: ours keep their number, others get 5.
ErrObject errFromException(const std::exception& e);

// Runs a step whose failure is deliberately passed over (a routine that goes on
// after any error, cleaning up on the way out); false when it failed.
template <class Step>
bool runIgnoringErrors(Step&& step) noexcept
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// The same, keeping the text of the first error in *firstError (when it is
// given and still empty), for a caller that must say why its routine failed.
template <class Step>
bool runIgnoringErrors(Step&& step, QString* firstError) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        if (firstError && firstError->isEmpty()) { *firstError = errFromException(e).Description; }
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace base
