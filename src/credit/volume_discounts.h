#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <vector>

namespace lumo {

// Product group (`orders` 1 to 5) of an item type code; 0 for a code in no group (0, 80, 100 and
// above, anything not a number), which is never counted and never discounted.
int productGroup(const QString &typeCode);

// One row of `discount`: the rate of a product group for group totals from min to max.
struct DiscountTier {
    double min = 0;
    double max = 0;
    int orders = 0;
    QString types;
    double percent = 0;
};

// The tiers in stored order. A row with text (or nothing) where a number belongs is skipped.
Result<std::vector<DiscountTier>> loadDiscountTiers(Database &db);

// The percent of the first tier of the group holding the amount; nullopt when none does.
std::optional<double> tierPercent(const std::vector<DiscountTier> &tiers, int group, double amount);

// Five group amounts, group 1 at index 0.
using GroupSums = std::array<double, 5>;

// Σ amount(g) / 1.12 × rate(g), rounded to the centavo (halves away from zero).
double volumeDiscount(const GroupSums &amounts, const std::array<double, 5> &rates);

// The statement's discount of one T.R.A.
struct InvoiceDiscount {
    GroupSums monthToDate{};
    GroupSums yearToDate{};
    // Percent of each group's tier for its month-to-date sum; nullopt where no tier applies. All
    // 0 under the no-discount status.
    std::array<std::optional<double>, 5> rates{};
    GroupSums invoice{};
    double total = 0;    // sum of the invoice's group amounts
    double discount = 0; // D, to the centavo
    double net = 0;      // Q = total - D
};

// The T.R.A. as the discount reads it.
struct DiscountedTra {
    QString trano;
    QString member;
    QDate date;
    QTime time;              // invalid counts as the start of the day
    bool noDiscount = false; // stored status code "2"
};

// The invoice discount of `tra` from the member's T.R.A.s of the month (and of the year) up to
// its date, leaving out those of the same day whose time of day is later.
Result<InvoiceDiscount> invoiceDiscount(Database &db, const DiscountedTra &tra);
// The same for a stored T.R.A.; fails when there is none with this number.
Result<InvoiceDiscount> invoiceDiscount(Database &db, const QString &trano);

// The discount that all the member's T.R.A.s of the month earn together; 0 when noDiscount.
Result<double> GetMonthDiscount(Database &db, const QString &member, int month, int year,
                                bool noDiscount);

// The no-discount status of a T.R.A.'s stored status code.
bool isNoDiscountStatus(const QString &statCode);

} // namespace lumo
