#pragma once

#include "store/result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace lumo {

// What an operation that may be refused or may fail brings back. Callers branch on kind(),
// never on the text of the message.
class Outcome {
public:
    enum class Kind {
        Done,    // the change is stored
        Refused, // a rule stopped it: message() for the user, field() for the cursor
        InUse,   // something still names the code: users() says what
        Failed,  // the file or the engine failed: message() is the engine's text
    };

    Outcome() = default;
    static Outcome done() { return Outcome(); }
    // `field` is the index of the field the cursor goes back to, -1 for none.
    static Outcome refused(QString message, int field = -1, bool supervisorMayOverride = false) {
        Outcome o(Kind::Refused, std::move(message));
        o.m_field = field;
        o.m_supervisorMayOverride = supervisorMayOverride;
        return o;
    }
    // `message` is what the screen shows; `users` names what uses the code (table or document).
    static Outcome inUse(QString message, QStringList users = {}) {
        Outcome o(Kind::InUse, std::move(message));
        o.m_users = std::move(users);
        return o;
    }
    static Outcome failed(QString engineMessage) {
        return Outcome(Kind::Failed, std::move(engineMessage));
    }
    // A failed Status is a failure; a good one is done.
    static Outcome from(const Status &status) {
        return status.ok() ? done() : failed(status.error());
    }

    Kind kind() const { return m_kind; }
    bool isDone() const { return m_kind == Kind::Done; }
    bool isRefused() const { return m_kind == Kind::Refused; }
    bool isInUse() const { return m_kind == Kind::InUse; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    explicit operator bool() const { return isDone(); }

    const QString &message() const { return m_message; }
    int field() const { return m_field; }
    bool supervisorMayOverride() const { return m_supervisorMayOverride; }
    const QStringList &users() const { return m_users; }

private:
    Outcome(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message)) {}

    Kind m_kind = Kind::Done;
    QString m_message;
    int m_field = -1;
    bool m_supervisorMayOverride = false;
    QStringList m_users;
};

// An outcome that carries a value when it is done (the I.D. given, the rows renamed).
template <class T> class OutcomeOf : public Outcome {
public:
    OutcomeOf(T value)
        : m_value(std::move(value)) {}
    OutcomeOf(Outcome outcome)
        : Outcome(std::move(outcome)) {}

    bool hasValue() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }

private:
    std::optional<T> m_value;
};

} // namespace lumo
