/*
 * Stands in for a real work area in main-window tests. Each WorkArea call it receives appends
 * "name: step" to a log list shared with the test, so the order of calls across several areas can
 * be compared in one list. findDocument answers from the numbers given at construction, and
 * focusFirstField also moves the focus to the page's one field.
 */
#pragma once

#include "shell/ui/work_area.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace lumo::test {

// An area that writes down every step the main window takes with it and finds the numbers it
// is given. Its page holds one field with an access-key label.
class FakeArea : public WorkArea {
public:
    // The log is held by reference, so it has to outlive the area. An empty label text falls back
    // to "Field".
    FakeArea(QStringList &log, const QString &name, const QString &labelText = {},
             QStringList known = {})
        : m_log(log)
        , m_name(name)
        , m_known(std::move(known))
        , m_page(new QWidget) {
        auto *layout = new QVBoxLayout(m_page);
        m_label = new QLabel(labelText.isEmpty() ? QStringLiteral("Field") : labelText, m_page);
        m_field = new QLineEdit(m_page);
        // The field's object name is the area's name followed by "Field".
        m_field->setObjectName(name + QStringLiteral("Field"));
        // As the label's buddy, the field receives the focus when the label's access key is used.
        m_label->setBuddy(m_field);
        layout->addWidget(m_label);
        layout->addWidget(m_field);
    }

    QWidget *page() override { return m_page; }
    void initialize() override { note(QStringLiteral("initialize")); }
    void setWorkingDatabase(const QString &path) override {
        note(QStringLiteral("database ") + path);
    }
    void shown() override { note(QStringLiteral("shown")); }
    void putCList() override { note(QStringLiteral("putCList")); }
    void clearFields() override { note(QStringLiteral("clearFields")); }
    void showNumberField() override { note(QStringLiteral("showNumberField")); }
    void setReceivingPerson(const QString &code, const QString &name) override {
        note(QStringLiteral("receiving ") + code + QStringLiteral(" ") + name);
    }
    void setYearTotalsCaption(const QString &caption) override { note(caption); }
    void focusFirstField() override {
        note(QStringLiteral("focus"));
        m_field->setFocus(Qt::OtherFocusReason);
    }
    void opened() override { note(QStringLiteral("opened")); }
    // Every lookup is logged, found or not, and only numbers in the known list count as found.
    bool findDocument(const QString &number) override {
        note(QStringLiteral("find ") + number);
        return m_known.contains(number);
    }
    void focusAfterFind() override { note(QStringLiteral("focusAfterFind")); }
    void closed() override { note(QStringLiteral("closed")); }

    QLabel *label() const { return m_label; }
    QLineEdit *field() const { return m_field; }

private:
    // Each entry is prefixed with the area's name, so an area named A logs "A: shown".
    void note(const QString &step) { m_log << m_name + QStringLiteral(": ") + step; }

    QStringList &m_log;
    QString m_name;
    QStringList m_known;
    QWidget *m_page = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
};

} // namespace lumo::test
