#include "rebates/ui/discount_editor.h"

#include "store/formats.h"
#include "store/ui/field_group.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

DiscountEditor::DiscountEditor(double gross, QWidget *parent)
    : QDialog(parent)
    , m_gross(gross) {
    setObjectName(QStringLiteral("DiscForm"));
    setWindowTitle(title());
    setModal(true);

    auto *grid = new QGridLayout;
    auto *grossCaption = new QLabel(QStringLiteral("O.T.C. Gross Total >>>"), this);
    auto *grossAmount = new QLabel(formatAmount(gross), this);
    grossAmount->setObjectName(QStringLiteral("DiscGross"));
    grid->addWidget(grossCaption, 0, 0);
    grid->addWidget(grossAmount, 0, 1);

    m_fields = new FieldGroup(this);
    auto *formulaCaption = new QLabel(QStringLiteral("&Enter Rebates Formula"), this);
    grid->addWidget(formulaCaption, 1, 0);
    auto *numbers = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        QLineEdit *f = m_fields->addField(this, QStringLiteral("DiscText%1").arg(i), QString(), 6);
        f->setAlignment(Qt::AlignRight);
        numbers->addWidget(f);
    }
    grid->addLayout(numbers, 1, 1);
    formulaCaption->setBuddy(field(0));
    m_fields->setTags(QString(), QString(), QStringLiteral("0-1-2-"));
    m_fields->setNumberRange(0, kRebatePercentLow, kRebatePercentHigh);
    m_fields->setNumberRange(1, kRebateDivisorLow, kRebateDivisorHigh);
    m_fields->setNumberRange(2, kRebatePercentLow, kRebatePercentHigh);

    const char *captions[] = {"", "-", "", "-", "<<< O.T.C. Net Total"};
    for (int i = 0; i < 5; ++i) {
        auto *amount = new QLabel(this);
        amount->setObjectName(QStringLiteral("DiscAmount%1").arg(i));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_amounts << amount;
        grid->addWidget(amount, 2 + i, 1);
        if (*captions[i])
            grid->addWidget(new QLabel(QLatin1String(captions[i]), this), 2 + i,
                            i == 4 ? 2 : 0);
    }
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("DiscLine1"));
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("DiscLine2"));
    grid->addWidget(m_line1, 3, 2);
    grid->addWidget(m_line2, 5, 2);

    m_accept = new QPushButton(QStringLiteral("ACCEPT = F2"), this);
    m_accept->setObjectName(QStringLiteral("DiscAccept"));
    m_accept->setAutoDefault(false);
    connect(m_accept, &QPushButton::clicked, this, &DiscountEditor::acceptFormula);
    // Enter on the last field leaves it, and leaving gives ACCEPT back: the focus goes there.
    m_fields->setAfterGroup([this]() -> QWidget * {
        m_accept->setEnabled(true);
        return m_accept;
    });
    connect(m_fields, &FieldGroup::edited, this, [this](int) {
        m_accept->setEnabled(false);
        resetFigures();
    });
    connect(m_fields, &FieldGroup::left, this, [this](int, bool) {
        recompute();
        m_accept->setEnabled(true);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_accept);

    m_fields->setQuietly(0, QStringLiteral("0.00"));
    m_fields->setQuietly(1, QStringLiteral("1.00"));
    m_fields->setQuietly(2, QStringLiteral("0.00"));
    recompute();
    field(0)->setFocus(Qt::OtherFocusReason);
}

QLineEdit *DiscountEditor::field(int index) const {
    return m_fields->field(index);
}

QLabel *DiscountEditor::amountLabel(int index) const {
    return m_amounts.value(index);
}

void DiscountEditor::recompute() {
    m_formula = applyRebateFormula(m_gross, parseNumber(field(0)->text()),
                                   parseNumber(field(1)->text()), parseNumber(field(2)->text()));
    const double figures[] = {m_formula.gross, m_formula.discount, m_formula.net,
                              m_formula.rebate, m_formula.netTotal};
    for (int i = 0; i < 5; ++i)
        m_amounts[i]->setText(formatAmount(figures[i]));
    m_line1->setText(m_formula.firstLine());
    m_line2->setText(m_formula.secondLine());
}

void DiscountEditor::resetFigures() {
    m_amounts[0]->setText(formatAmount(m_gross));
    for (int i = 1; i < 5; ++i)
        m_amounts[i]->setText(QStringLiteral("0.00"));
    m_line1->setText(rebateFirstLineReset(m_gross));
    m_line2->setText(rebateSecondLineReset());
}

void DiscountEditor::acceptFormula() {
    if (!m_accept->isEnabled())
        return;
    m_amount = m_formula.credited();
    accept();
}

void DiscountEditor::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F2) {
        acceptFormula();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_amount = 0;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

double DiscountEditor::ask(QWidget *parent, double gross) {
    DiscountEditor editor(gross, parent);
    editor.exec();
    return editor.amount();
}

} // namespace lumo
