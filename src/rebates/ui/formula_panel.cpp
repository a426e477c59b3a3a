/*
 * Builds the formula panel and keeps ACCEPT in step with editing. Editing a field disables ACCEPT
 * and shows the reset figures; leaving a field recomputes from the fields' text and enables ACCEPT
 * again. load fills the gross and the numbers, then recomputes. The figures come only from
 * m_formula, and m_grossValue keeps the gross as a number because the label holds only text. Both
 * a click and F2 emit accepted only while ACCEPT is enabled.
 */
#include "rebates/ui/formula_panel.h"

#include "store/formats.h"
#include "store/ui/field_group.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

FormulaPanel::FormulaPanel(QWidget *parent)
    : QWidget(parent) {
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("O.T.C. Gross Total >>>"), this), 0, 0);
    m_gross = new QLabel(QStringLiteral("0.00"), this);
    m_gross->setObjectName(QStringLiteral("DiscGross"));
    grid->addWidget(m_gross, 0, 1);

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
    // The same ranges checkNumbers applies on ACCEPT; index 1 is the divisor.
    m_fields->setNumberRange(0, kRebatePercentLow, kRebatePercentHigh);
    m_fields->setNumberRange(1, kRebateDivisorLow, kRebateDivisorHigh);
    m_fields->setNumberRange(2, kRebatePercentLow, kRebatePercentHigh);

    // Rows 2 to 6 hold G, D, N, R and F. "-" stands left of D and R, and the net-total caption
    // stands right of F in column 2.
    const char *captions[] = {"", "-", "", "-", "<<< O.T.C. Net Total"};
    for (int i = 0; i < 5; ++i) {
        auto *amount = new QLabel(this);
        amount->setObjectName(QStringLiteral("DiscAmount%1").arg(i));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_amounts << amount;
        grid->addWidget(amount, 2 + i, 1);
        // An empty caption's first character is the terminator, so no label is added for it.
        if (*captions[i])
            grid->addWidget(new QLabel(QLatin1String(captions[i]), this), 2 + i, i == 4 ? 2 : 0);
    }
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("DiscLine1"));
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("DiscLine2"));
    grid->addWidget(m_line1, 3, 2);
    grid->addWidget(m_line2, 5, 2);

    m_accept = new QPushButton(QStringLiteral("ACCEPT = F2"), this);
    m_accept->setObjectName(QStringLiteral("DiscAccept"));
    // Without this the button could become the default and take Enter from the fields.
    m_accept->setAutoDefault(false);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (m_accept->isEnabled())
            emit accepted();
    });
    // Enter on the last field leaves it, and leaving gives ACCEPT back: the focus goes there.
    m_fields->setAfterGroup([this]() -> QWidget * {
        m_accept->setEnabled(true);
        return m_accept;
    });
    // Any keystroke holds ACCEPT, so accepted never carries figures computed from numbers that are
    // no longer shown.
    connect(m_fields, &FieldGroup::edited, this, [this](int) {
        m_accept->setEnabled(false);
        resetFigures();
    });
    connect(m_fields, &FieldGroup::left, this, [this](int, bool) {
        // Recomputing before enabling ACCEPT means a listener reading formula() after accepted
        // sees the current numbers.
        recompute();
        m_accept->setEnabled(true);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addWidget(m_accept);
}

void FormulaPanel::load(double gross, const FormulaNumbers &numbers) {
    m_grossValue = gross;
    m_gross->setText(formatAmount(gross));
    // "#,##0.00" as the fields show a stored number.
    const double values[] = {numbers.p1, numbers.p2, numbers.p3};
    for (int i = 0; i < 3; ++i)
        m_fields->setQuietly(i, formatAmount(values[i]));
    recompute();
    m_accept->setEnabled(true);
}

FormulaNumbers FormulaPanel::numbers() const {
    // The numbers are read from the text each time, so they follow whatever the fields show now.
    return {parseNumber(field(0)->text()), parseNumber(field(1)->text()),
            parseNumber(field(2)->text())};
}

void FormulaPanel::setFieldsEnabled(bool enabled) {
    for (QLineEdit *f : m_fields->fields())
        f->setEnabled(enabled);
}

void FormulaPanel::focusFirst() {
    // A disabled field cannot take focus, so ACCEPT receives it instead.
    if (field(0)->isEnabled())
        field(0)->setFocus(Qt::OtherFocusReason);
    else
        m_accept->setFocus(Qt::OtherFocusReason);
}

QLineEdit *FormulaPanel::field(int index) const {
    return m_fields->field(index);
}

void FormulaPanel::recompute() {
    const FormulaNumbers n = numbers();
    m_formula = applyRebateFormula(m_grossValue, n.p1, n.p2, n.p3);
    // Order G, D, N, R, F, matching the rows of m_amounts.
    const double figures[] = {m_formula.gross, m_formula.discount, m_formula.net, m_formula.rebate,
                              m_formula.netTotal};
    for (int i = 0; i < 5; ++i)
        m_amounts[i]->setText(formatAmount(figures[i]));
    m_line1->setText(m_formula.firstLine());
    m_line2->setText(m_formula.secondLine());
}

void FormulaPanel::resetFigures() {
    // G keeps the gross and the other four show zero until the field is left.
    m_amounts[0]->setText(formatAmount(m_grossValue));
    for (int i = 1; i < 5; ++i)
        m_amounts[i]->setText(QStringLiteral("0.00"));
    m_line1->setText(rebateFirstLineReset(m_grossValue));
    m_line2->setText(rebateSecondLineReset());
}

void FormulaPanel::keyPressEvent(QKeyEvent *event) {
    // F2 is consumed even while ACCEPT is disabled; every other key goes on to QWidget.
    if (event->key() == Qt::Key_F2) {
        if (m_accept->isEnabled())
            emit accepted();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace lumo
