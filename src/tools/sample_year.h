#pragma once

#include "credit/volume_discounts.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace lumo::sample {

// One generated year in memory, as the writer stores it. Indexes refer into the vectors of
// SampleYear; -1 means none.

struct Area {
    QString code;
    QString description;
    QString province;
    bool outlet = false;
    QString displayName() const {
        return province.isEmpty() ? description : description + QStringLiteral(", ") + province;
    }
};

struct Member {
    QString idno;
    QString lastName;
    QString firstName;
    QString middleName;
    QString address;
    QString telNo;
    QString sex;
    QString statCode;
    QString statDesc;
    QDate registered;
    bool active = true;
    double credits = 0;
    int upline = -1;
    int homeOutlet = -1;
    QString displayName() const {
        QString name = lastName + QStringLiteral(", ") + firstName;
        if (!middleName.isEmpty())
            name += QLatin1Char(' ') + middleName.left(1) + QLatin1Char('.');
        return name;
    }
};

struct Item {
    QString code;
    QString name;
    QString descCode;
    QString descName;
    QString typeCode;
    QString typeName;
    double basePrice = 0;
    bool stock = true; // codes above 99999990 are never stock
};

struct Price {
    int item = -1;
    QString code;
    QString desc;
    QDate from;
    QDate to;
    double price = 0;
};

struct Line {
    int item = -1;
    QString priceCode;
    QString priceDesc;
    double price = 0;
    double qty = 0;
    double gross = 0;
    double discount = 0;
    double net = 0;
};

// D.R., S.T.R. and replacement headers share one shape.
struct StockDoc {
    QString number;
    QString sino;
    QDate date;
    int to = -1;       // area
    int from = -1;     // area; for a replacement the dealer (member)
    int receiver = -1; // user
    QString remarks;
    double discount = 0;
    std::vector<Line> lines;
};

struct Tra {
    QString number;
    QDate date;
    int seconds = 0; // time of day
    int outlet = -1;
    int member = -1;
    int receiver = -1; // user
    QString type;      // OTC, CSH, IOU, XXX
    int upline = -1;
    double d1 = 0, d2 = 1, d3 = 0;
    int cashNo = 0; // CSH only
    bool previewed = false;
    bool flagged = false; // printed while past due or over the limit
    double nets = 0;
    double prompt = 0;
    QDate due;
    std::vector<Line> lines;
};

struct Receipt {
    QString number;
    QDate date;
    int seconds = 0;
    int member = -1;
    int record = -1; // the member's T.R.A. the receipt takes its personnel and outlet from
    double amount = 0;
    double surcharge = 0;
    double promptz = 0;
    QString charpay;
    QString remarks;
    QDate due;
};

struct Rebate {
    QString typeCode;
    QString typeName;
    int area = -1;
    int member = -1;
    QString statCode;
    double netAmount = 0;
    double p1 = 0, p2 = 1, p3 = 0;
    double amount = 0;
    int month = 0;
};

struct Deposit {
    QDate date;
    QString bank;
    double amount = 0;
    bool morning = true;
};

// A row of `discount`, as the program reads it.
using Tier = DiscountTier;

struct Bracket {
    double min = 0;
    double max = 0;
    double rate = 0;
};

struct Window {
    QDate from;
    QDate to;
    QDate due;
};

struct User {
    QString userName;
    QString realName;
    QString password;
    int level = 0;
    int member = -1;
};

struct Secretary {
    int area = -1;
    int member = -1;
};

struct Range {
    int low = 0;
    int high = 0;
    int area = -1;
};

struct OpeningBalance {
    int member = -1;
    double amount = 0;
};

struct SampleYear {
    int year = 0;
    QDate until;
    int lastPostedMonth = 0;

    std::vector<Area> areas;
    std::vector<Member> members;
    std::vector<Secretary> secretaries;
    std::vector<Range> ranges;
    std::vector<Item> items;
    std::vector<Price> prices;
    std::vector<Tier> tiers;
    std::vector<Bracket> brackets;
    std::vector<Window> sched;  // every status but "1"
    std::vector<Window> sched2; // status "1"
    std::vector<User> users;

    std::vector<StockDoc> drs;
    std::vector<StockDoc> strs;
    std::vector<StockDoc> reps;
    std::vector<Tra> tras;
    std::vector<Receipt> receipts;
    std::vector<Rebate> rebates;
    std::vector<Deposit> deposits;
    std::vector<OpeningBalance> openingBalances;

    bool posted(const QDate &date) const { return date.month() <= lastPostedMonth; }
};

} // namespace lumo::sample
