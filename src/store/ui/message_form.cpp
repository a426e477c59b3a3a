#include "store/ui/message_form.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumo {

MsgForm::MsgForm(const QString &text, QWidget *parent)
    : QDialog(parent) {
    auto *layout = new QHBoxLayout(this);
    m_text = new QPlainTextEdit(text, this);
    m_text->setReadOnly(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(m_text);
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace lumo
