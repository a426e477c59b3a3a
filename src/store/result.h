/*
 * Status and Result carry an expected failure as a value with its message instead of an exception.
 * A default Status is success; only failure() makes a failed one. Result<T> holds either a value
 * or a message, and ok() is just whether the value is present, so a Result built from a Status is
 * always a failure.
 */
#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace lumo {

// Expected failures (a locked file, a bad value, a missing row) travel as values with a message.
class Status {
public:
    Status() = default;
    static Status failure(QString message) { return Status(std::move(message)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    explicit Status(QString message)
        : m_failed(true)
        , m_error(std::move(message)) {}
    bool m_failed = false;
    QString m_error;
};

template <class T> class Result {
public:
    Result(T value)
        : m_value(std::move(value)) {}
    Result(Status failure)
        : m_error(failure.error()) {}
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    // value(), operator* and operator-> require ok(): they dereference the optional without
    // checking it.
    T &value() { return *m_value; }
    const T &value() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }
    Status status() const { return ok() ? Status() : Status::failure(m_error); }

private:
    std::optional<T> m_value;
    QString m_error;
};

} // namespace lumo
