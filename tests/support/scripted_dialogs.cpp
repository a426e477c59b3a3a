/*
 * Stands in for the program's dialogs. Each call appends a Shown record, and calls that return
 * something take the next queued answer through next(). An answer of the wrong type counts as no
 * answer, so the call falls back to its default or cancelled result.
 */
#include "scripted_dialogs.h"

namespace lumo::test {

// Installing in the constructor and removing in the destructor tie the scripted dialogs to this
// object's lifetime.
ScriptedDialogs::ScriptedDialogs() {
    installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    installDialogs(nullptr);
}

QStringList ScriptedDialogs::texts(const QString &kind) const {
    QStringList out;
    for (const Shown &s : m_shown)
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    return out;
}

QString ScriptedDialogs::last(const QString &kind) const {
    const QStringList all = texts(kind);
    return all.isEmpty() ? QString() : all.last();
}

QVariant ScriptedDialogs::next() {
    // An empty queue yields an invalid QVariant, which none of the typed checks below accepts.
    if (m_answers.empty())
        return QVariant(QMetaType(QMetaType::UnknownType));
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

void ScriptedDialogs::message(const QString &text) {
    m_shown.append({QStringLiteral("message"), QString(), text});
}

Dialogs::Answer ScriptedDialogs::question(const QString &text, Buttons, Answer defaultAnswer,
                                          const QString &title) {
    m_shown.append({QStringLiteral("question"), title, text});
    const QVariant v = next();
    // Answers are queued as int, so only an int maps back. A queued QString here is still
    // consumed, and the default answer is returned.
    return v.typeId() == QMetaType::Int ? Answer(v.toInt()) : defaultAnswer;
}

void ScriptedDialogs::warning(const QString &text, const QString &title) {
    m_shown.append({QStringLiteral("warning"), title, text});
}

void ScriptedDialogs::information(const QString &text, const QString &title) {
    m_shown.append({QStringLiteral("information"), title, text});
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &title,
                                              const QString &) {
    m_shown.append({QStringLiteral("input"), title, prompt});
    const QVariant v = next();
    // cancelInput queues an invalid QVariant, which fails this check and gives std::nullopt.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

QString ScriptedDialogs::openFile(const QString &title, const QString &, const QString &) {
    m_shown.append({QStringLiteral("openFile"), title, QString()});
    const QVariant v = next();
    // Any non-string answer gives an empty path, the cancelled result.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &) {
    m_shown.append({QStringLiteral("folder"), title, QString()});
    const QVariant v = next();
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &, const QString &proposal) {
    m_shown.append({QStringLiteral("saveFile"), title, proposal});
    const QVariant v = next();
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

} // namespace lumo::test
