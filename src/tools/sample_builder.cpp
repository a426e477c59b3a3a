/*
 * Builds a whole sample year in memory from a seed. Master data comes first: areas, items and
 * prices, rate tiers, schedules, members, users and secretaries. A day-by-day simulation of stock
 * and sales documents follows, and then numbering, invoice discounts, receipts, deposits, rebates
 * and opening balances. Builder keeps running state between the stages, such as the stock counts,
 * each outlet's assortment, the buyer weights and the price lists, so build() must call the stages
 * in its fixed order. Each stage forks its own generator from the root with a distinct number, and
 * records point to each other by vector position rather than by code.
 */
#include "tools/sample_builder.h"

#include "credit/schedules.h"
#include "credit/volume_discounts.h"
#include "store/formats.h"
#include "store/money.h"
#include "tools/sample_names.h"
#include "tools/sample_rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace lumo::sample {

namespace {

// Area indexes fixed by the builder.
constexpr int kMainCenter = 0;
// These are positions in the area vector. Position 0 is the main center and position 1 the
// beginning-inventory area that opening stock comes from. Outlets start at 2, so 0-based outlet o
// is area kFirstOutlet + o.
constexpr int kOpeningStock = 1;
constexpr int kFirstOutlet = 2;

// Schedule settings at their defaults.
constexpr ScheduleSettings kSchedule;

// Stock rules of the simulation.
constexpr int kReorderPoint = 6;
// On the outlet's restock day, an item with fewer than 6 on hand is topped up to 30, plus up to 10
// more.
constexpr int kRestockLevel = 30;
constexpr int kRestockEvery = 6; // business days
// A stock document longer than 60 lines is split into several documents that share one header.
constexpr int kLinesPerStockDoc = 60;

// A T.R.A. line's value: its net with the T.R.A.'s three rates applied.
double lineValue(double n, double d1, double d2, double d3) {
    // Example: net 1000, d1 10, d2 1.12 and d3 10 give v = 900, and the value is 900 - 900 / 1.12
    // times 10% = 819.64. A zero d2 makes the value 0 instead of dividing by it.
    const double v = n - n * d1 / 100.0;
    return d2 == 0 ? 0 : v - v / d2 * d3 / 100.0;
}

QString statusName(const QString &code) {
    static const char *const names[] = {"FRANCHISE DEALER", "CERTIFIED BEAUTY CONSULTANT",
                                        "OUTLET STAFF", "MAIN CENTER STAFF", "DISTRIBUTOR"};
    // Codes "1" to "5" map to the five names in order. Any other code, or one that is not a
    // number, gives an empty name.
    const int i = code.toInt() - 1;
    return i >= 0 && i < 5 ? QString::fromLatin1(names[i]) : QString();
}

bool businessDay(const QDate &d) {
    // Sundays and January 1 are the only days without business.
    return d.dayOfWeek() != Qt::Sunday && !(d.month() == 1 && d.day() == 1);
}

QDate nextBusinessDay(QDate d) {
    while (!businessDay(d))
        d = d.addDays(1);
    return d;
}

class Builder {
public:
    Builder(const ScaleSizes &sizes, quint64 seed, int year, const QDate &until)
        : m_sizes(sizes)
        , m_root(seed) {
        m_y.year = year;
        m_y.until = until;
        // Posting runs a couple of months behind; the first quarter at most.
        m_y.lastPostedMonth = std::clamp(until.month() - 2, 0, 3);
    }

    // The order follows what each stage reads. Users need the members' staff, and simulate needs
    // assortments, prices and buyers. numberDocuments sets the previewed flags and due dates that
    // priceTras and makeReceipts read. Deposits come from the finished receipts, and rebates from
    // the finished T.R.A.s.
    SampleYear build() {
        makeAreas();
        makeLibrary();
        makeRates();
        makeSchedules();
        makeMembers();
        makeUsers();
        makeSecretaries();
        simulate();
        numberDocuments();
        priceTras();
        makeReceipts();
        makeDeposits();
        makeRebates();
        makeOpeningBalances();
        return std::move(m_y);
    }

private:
    // ---- masters -------------------------------------------------------------------------

    void makeAreas() {
        // The two fixed areas come first, so outlet i lands at area 2 + i, numbered 101 + i.
        SampleRng rng = m_root.fork(1);
        m_y.areas.push_back({QStringLiteral("000001"), QStringLiteral("MAIN CENTER"),
                             QStringLiteral("LAGUNA"), false});
        m_y.areas.push_back(
            {QStringLiteral("000099"), QStringLiteral("BEGINNING INVENTORY"), QString(), false});
        const QStringList &towns = sample::towns();
        for (int i = 0; i < m_sizes.outlets; ++i) {
            // Town names repeat once the outlets outnumber the towns. With 10 towns, outlet 12 is
            // the third town with " 2" appended.
            QString town = towns[i % towns.size()];
            if (i >= towns.size())
                town += QStringLiteral(" %1").arg(i / towns.size() + 1);
            // Every fifth outlet has no province, so its name is the town alone.
            const QString province =
                i % 5 == 4 ? QString() : provinces()[(i / 10) % provinces().size()];
            // Apart from each fifth outlet, blocks of ten consecutive outlets share one province.
            m_y.areas.push_back({padNumber(101 + i, 6), town, province, true});
            // This weight, between 0.5 and 2.0, sets how often pickOutlet sends a shopper to this
            // outlet.
            m_outletWeight.push_back(rng.real(0.5, 2.0));
        }
    }

    void makeLibrary() {
        SampleRng rng = m_root.fork(2);
        const auto &types = productTypes();
        const auto &lines = productLines();
        std::vector<int> typeCumulative;
        int total = 0;
        // The cumulative weights turn a draw into a type. Weights 3 and 1 give sums 3 and 4, so
        // through lower_bound a draw of 1 to 3 picks the first type and a draw of 4 the second.
        for (const ProductType &t : types)
            typeCumulative.push_back(total += t.weight);

        std::set<QString> names;
        int code = 10000000;
        for (int i = 0; i < m_sizes.items; ++i) {
            // Codes only grow, by 1 to 9 each time, so they are unique and already in ascending
            // order.
            code += rng.range(1, 9);
            const int r = rng.range(1, total);
            const int ti = int(std::lower_bound(typeCumulative.begin(), typeCumulative.end(), r) -
                               typeCumulative.begin());
            const ProductType &type = types[size_t(ti)];
            const ProductLine &line = lines[size_t(rng.range(0, int(lines.size()) - 1))];
            QString name;
            // There are up to 20 tries for a name not used yet. From the tenth try on, a " NO. n"
            // suffix is added to make a clash less likely.
            for (int attempt = 0; attempt < 20; ++attempt) {
                name = QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(line.name),
                                type.nouns[rng.range(0, int(type.nouns.size()) - 1)],
                                variants()[rng.range(0, int(variants().size()) - 1)]);
                const QString size = sizes()[rng.range(0, int(sizes().size()) - 1)];
                if (!size.isEmpty())
                    name += QLatin1Char(' ') + size;
                if (attempt >= 10)
                    name += QStringLiteral(" NO. %1").arg(attempt);
                if (!names.count(name))
                    break;
            }
            names.insert(name);
            Item item;
            item.code = padNumber(code, 8);
            item.name = name.left(50);
            item.descCode = QString::fromLatin1(line.code);
            item.descName = QString::fromLatin1(line.name);
            item.typeCode = QString::fromLatin1(type.code);
            item.typeName = QString::fromLatin1(type.name);
            // The base price is rounded to a multiple of 5 and, half the time, lowered by 0.25: a
            // draw of 237.4 gives 235 or 234.75.
            item.basePrice = std::round(rng.real(type.minPrice, type.maxPrice) / 5.0) * 5.0 -
                             0.25 * rng.range(0, 1);
            m_y.items.push_back(item);
        }
        // Last year's balances come in as lines of a non-stock item.
        Item forwarded;
        // The forwarded-balance item is appended after the generated items and marked non-stock.
        // It therefore gets no prices, is never carried by an outlet and is left out of rebates.
        forwarded.code = QStringLiteral("99999991");
        forwarded.name = QStringLiteral("BALANCE FORWARDED");
        forwarded.descCode = QStringLiteral("99");
        forwarded.descName = QStringLiteral("NON-STOCK ITEMS");
        forwarded.typeCode = QStringLiteral("00");
        forwarded.typeName = QStringLiteral("PROMO & FREEBIES");
        forwarded.stock = false;
        m_forwardedItem = int(m_y.items.size());
        m_y.items.push_back(forwarded);

        // Prices: a regular price for the year; some items change price in July; some have a
        // promotional price for one month.
        const QDate jan1(m_y.year, 1, 1), jun30(m_y.year, 6, 30), jul1(m_y.year, 7, 1),
            dec31(m_y.year, 12, 31);
        // m_itemPrices[i] lists the positions in m_y.prices of item i's prices, so priceOn scans
        // only that item's prices.
        m_itemPrices.assign(m_y.items.size(), {});
        for (int i = 0; i < int(m_y.items.size()); ++i) {
            const Item &item = m_y.items[size_t(i)];
            if (!item.stock)
                continue;
            auto add = [&](const char *code, const char *desc, QDate from, QDate to, double p) {
                m_itemPrices[size_t(i)].push_back(int(m_y.prices.size()));
                m_y.prices.push_back({i, QString::fromLatin1(code), QString::fromLatin1(desc), from,
                                      to, roundAmount(p)});
            };
            if (rng.chance(0.3)) {
                add("001", "REGULAR PRICE", jan1, jun30, item.basePrice);
                // The July price is the base price raised by 8% and rounded to a whole amount:
                // 234.75 becomes 254.
                add("002", "NEW PRICE", jul1, dec31, std::round(item.basePrice * 1.08));
            } else {
                add("001", "REGULAR PRICE", jan1, dec31, item.basePrice);
            }
            if (rng.chance(0.15)) {
                const int month = rng.range(1, 12);
                const QDate from(m_y.year, month, 1);
                // The promo runs from the first to the last day of one random month at 85% of the
                // base price. It overlaps the regular price, so both are valid during that month.
                add("003", "PROMO PRICE", from, from.addMonths(1).addDays(-1),
                    item.basePrice * 0.85);
            }
            if (rng.chance(0.05))
                add("004", "MEMBER'S PRICE", jan1, dec31, item.basePrice * 0.9);
        }
        for (Price &p : m_y.prices)
            p.desc = CleanEntry(p.desc);

        // What each outlet carries.
        std::vector<int> stockItems;
        for (int i = 0; i < int(m_y.items.size()); ++i)
            if (m_y.items[size_t(i)].stock)
                stockItems.push_back(i);
        // Each outlet carries 100 items plus one in twenty of the stock items, capped at the
        // number of stock items: 300 stock items give 115.
        const int carried = std::min(int(stockItems.size()), 100 + int(stockItems.size()) / 20);
        for (int o = 0; o < m_sizes.outlets; ++o) {
            std::vector<int> pool = stockItems;
            for (int k = 0; k < carried; ++k)
                std::swap(pool[size_t(k)], pool[size_t(rng.range(k, int(pool.size()) - 1))]);
            pool.resize(size_t(carried));
            std::sort(pool.begin(), pool.end());
            m_assortment.push_back(pool);
        }
        // Stock is one flat outlet-major vector, addressed through stockOf, and every count starts
        // at zero.
        m_stock.assign(size_t(m_sizes.outlets) * m_y.items.size(), 0);
    }

    void makeRates() {
        struct G {
            int group;
            const char *name;
            std::vector<std::array<double, 3>> tiers;
        };
        // Group 3 leaves a gap between its tiers: a total inside it earns nothing.
        const G groups[] = {
            {1, "COSMETICS", {{1500, 4999.99, 5}, {5000, 9999.99, 10}, {10000, 99999999, 15}}},
            {2, "SKIN, HAIR & BODY CARE", {{2000, 5999.99, 5}, {6000, 99999999, 8}}},
            {3, "FRAGRANCES", {{1000, 2999.99, 3}, {4000, 99999999, 6}}},
            {4, "PERSONAL CARE & WELLNESS", {{2500, 99999999, 4}}},
            {5, "ACCESSORIES", {{3000, 99999999, 2}}},
        };
        // Each tier becomes a row of minimum, maximum, group number, group name and percent.
        for (const G &g : groups)
            for (const auto &t : g.tiers)
                m_y.tiers.push_back({t[0], t[1], g.group, QString::fromLatin1(g.name), t[2]});
        // These are the surcharge brackets by amount: 3000 falls in the second bracket and pays
        // 0.04 of itself. An amount below 0.01 matches no bracket, so surchargeRate returns 0 for
        // it.
        m_y.brackets = {{0.01, 999.99, 0.05},
                        {1000, 4999.99, 0.04},
                        {5000, 19999.99, 0.03},
                        {20000, 99999999, 0.02}};
    }

    void makeSchedules() {
        // Windows start on the Monday on or before January 1, so the whole year is covered.
        QDate start(m_y.year, 1, 1);
        // dayOfWeek is 1 for Monday, so a January 1 that falls on a Thursday (4) moves back 3 days
        // into the previous December.
        start = start.addDays(1 - start.dayOfWeek());
        m_schedStart = start;
        for (int k = 0; k < 2; ++k) {
            // sched holds the windows due after monthInterval, and sched2 those due after
            // monthInterval2.
            auto &table = k == 0 ? m_y.sched : m_y.sched2;
            const int dueAfter = k == 0 ? kSchedule.monthInterval : kSchedule.monthInterval2;
            for (const ScheduleWindow &w :
                 scheduleWindows(start, kSchedule.weekInterval, dueAfter, kSchedule.repetition))
                table.push_back({w.from, w.to, w.due});
        }
    }

    QDate dueDate(const QDate &date, const QString &statCode) const {
        const auto &table = statCode == QLatin1String("1") ? m_y.sched2 : m_y.sched;
        // The window index is the number of days since m_schedStart divided by weekInterval + 1.
        // An index outside the table makes the date its own due date.
        const qint64 index = m_schedStart.daysTo(date) / (kSchedule.weekInterval + 1);
        if (index < 0 || index >= qint64(table.size()))
            return date;
        return table[size_t(index)].due;
    }

    void makeMembers() {
        SampleRng rng = m_root.fork(3);
        const int n = m_sizes.members;
        // Example for 1000 members: 20 distributors, 50 main center staff, the larger of 8 +
        // outlets and 80 as outlet staff, 250 dealers and consumers for the rest. The minimums
        // give at least two distributors, five main staff and eight outlet staff.
        const int distributors = std::max(2, n / 50);
        const int mainStaff = std::max(5, n / 20);
        const int outletStaff = std::max(8 + m_sizes.outlets, n * 8 / 100);
        const int dealers = n / 4;
        std::vector<QString> statuses;
        statuses.insert(statuses.end(), size_t(distributors), QStringLiteral("5"));
        statuses.insert(statuses.end(), size_t(mainStaff), QStringLiteral("4"));
        statuses.insert(statuses.end(), size_t(outletStaff), QStringLiteral("3"));
        statuses.insert(statuses.end(), size_t(dealers), QStringLiteral("1"));
        while (int(statuses.size()) < n)
            statuses.push_back(QStringLiteral("2"));
        // Distributors and staff first, then everyone else in random order.
        const int fixed = distributors + mainStaff + outletStaff;
        // Shuffling starts at fixed, so distributors, then main staff, then outlet staff keep the
        // first and lowest numbers.
        for (int k = fixed; k < n; ++k)
            std::swap(statuses[size_t(k)], statuses[size_t(rng.range(k, n - 1))]);

        int id = 0;
        const QStringList &lasts = lastNames();
        for (int i = 0; i < n; ++i) {
            // Ids rise by 1, or by 2 to 4 with a 2% chance, so they are unique and ascending with
            // occasional gaps.
            id += 1 + (rng.chance(0.02) ? rng.range(1, 3) : 0);
            Member m;
            m.idno = padNumber(id, 6);
            m.statCode = statuses[size_t(i)];
            m.statDesc = statusName(m.statCode);
            const bool staff = m.statCode == QLatin1String("3") || m.statCode == QLatin1String("4");
            m.sex =
                rng.chance(staff ? 0.6 : 0.88) ? QStringLiteral("FEMALE") : QStringLiteral("MALE");
            m.lastName = lasts[rng.range(0, lasts.size() - 1)];
            const QStringList &firsts =
                m.sex == QLatin1String("FEMALE") ? femaleNames() : maleNames();
            m.firstName = firsts[rng.range(0, firsts.size() - 1)];
            if (rng.chance(0.75)) {
                // The middle name is drawn again until it differs from the last name.
                do
                    m.middleName = lasts[rng.range(0, lasts.size() - 1)];
                while (m.middleName == m.lastName);
            }
            m.homeOutlet = rng.range(0, m_sizes.outlets - 1);
            const Area &home = m_y.areas[size_t(kFirstOutlet + m.homeOutlet)];
            m.address = QStringLiteral("%1 %2, %3")
                            .arg(rng.range(1, 999))
                            .arg(streets()[rng.range(0, streets().size() - 1)], home.description)
                            .left(40);
            m.telNo = QStringLiteral("09%1-%2-%3")
                          .arg(rng.range(10, 99))
                          .arg(rng.range(100, 999))
                          .arg(rng.range(1000, 9999));
            // About 7% of members registered this year, on a day between January 1 and the last
            // day. The rest registered one to eight years back, on day 1 to 28, a day that exists
            // in every month.
            if (rng.chance(0.07))
                m.registered =
                    QDate(m_y.year, 1, 1)
                        .addDays(rng.range(
                            0, std::max(0, int(QDate(m_y.year, 1, 1).daysTo(m_y.until)))));
            else
                m.registered =
                    QDate(m_y.year - rng.range(1, 8), rng.range(1, 12), rng.range(1, 28));
            // Staff are always active.
            m.active = rng.chance(0.95) || staff;
            const int status = m.statCode.toInt();
            // Credit limits are 10,000 to 60,000 for dealers and 3,000 to 15,000 for consumers,
            // both in steps of 500. Distributors get 100,000, and staff get 5,000 or nothing.
            m.credits = status == 1   ? 500.0 * rng.range(20, 120)
                        : status == 2 ? 500.0 * rng.range(6, 30)
                        : status == 5 ? 100000.0
                                      : (rng.chance(0.5) ? 5000.0 : 0.0);
            m_y.members.push_back(m);
        }

        std::vector<int> fds, dts;
        for (int i = 0; i < n; ++i) {
            const QString &s = m_y.members[size_t(i)].statCode;
            if (s == QLatin1String("1"))
                fds.push_back(i);
            else if (s == QLatin1String("5"))
                dts.push_back(i);
        }
        for (int i = 0; i < n; ++i) {
            Member &m = m_y.members[size_t(i)];
            // Distributors get no upline.
            if (m.statCode == QLatin1String("5"))
                continue;
            // A few recent recruits have no upline yet and cannot take goods.
            if (rng.chance(0.02) && m.statCode != QLatin1String("3") &&
                m.statCode != QLatin1String("4"))
                continue;
            if (m.statCode == QLatin1String("1")) {
                // Uplines point to earlier dealers or to a distributor, never round in a circle.
                auto it = std::lower_bound(fds.begin(), fds.end(), i);
                // fds is in index order, so lower_bound counts the dealers before member i.
                // Picking among those makes every chain point to smaller indexes and end at a
                // distributor.
                const int earlier = int(it - fds.begin());
                m.upline = earlier > 0 && rng.chance(0.7) ? fds[size_t(rng.range(0, earlier - 1))]
                                                          : rng.pick(dts);
            } else if (m.statCode == QLatin1String("2")) {
                // Consumers hang under a random dealer, or under a distributor when there are no
                // dealers.
                m.upline = fds.empty() ? rng.pick(dts) : rng.pick(fds);
            } else {
                m.upline = rng.pick(dts);
            }
        }

        // Who takes goods, and how often.
        double total = 0;
        for (int i = 0; i < n; ++i) {
            const Member &m = m_y.members[size_t(i)];
            // Inactive members, and those left without an upline, never buy.
            if (!m.active || m.upline < 0)
                continue;
            const double w = m.statCode == QLatin1String("1")   ? 4.0
                             : m.statCode == QLatin1String("2") ? 1.5
                                                                : 0.15;
            m_buyers.push_back(i);
            // These are running sums of each buyer's weight times a random factor from 0.3 to 1.7,
            // and pickBuyer searches them.
            m_buyerCumulative.push_back(total += w * rng.real(0.3, 1.7));
        }
    }

    QString fullName(int member) const {
        const Member &m = m_y.members[size_t(member)];
        // The name is the first name, the middle name's initial with a period when there is one,
        // and the last name.
        QString name = m.firstName + QLatin1Char(' ');
        if (!m.middleName.isEmpty())
            name += m.middleName.left(1) + QStringLiteral(". ");
        return name + m.lastName;
    }

    void makeUsers() {
        std::vector<int> mainStaff, outletStaff;
        for (int i = 0; i < int(m_y.members.size()); ++i) {
            if (m_y.members[size_t(i)].statCode == QLatin1String("4"))
                mainStaff.push_back(i);
            else if (m_y.members[size_t(i)].statCode == QLatin1String("3"))
                outletStaff.push_back(i);
        }
        // A non-empty realName replaces the member's full name. CUSTODIANS alone is tied to no
        // member (-1).
        auto user = [&](const char *name, int level, int member, const QString &realName = {}) {
            m_y.users.push_back({QString::fromLatin1(name),
                                 realName.isEmpty() ? fullName(member) : realName,
                                 QString::fromLatin1(name), level, member});
        };
        // Each user's password is the user name.
        user("CUSTODIANS", 4, -1, QStringLiteral("CUSTODIANS"));
        // mainStaff[0..2] and outletStaff[0..4] are read directly, so the members must include at
        // least three main staff and five outlet staff.
        user("SUPERVISOR", 4, mainStaff[0], QStringLiteral("OVERSEER"));
        user("DEVELOPER", 5, mainStaff[1]);
        user("MANAGER", 4, mainStaff[2]);
        user("ENCODER1", 3, outletStaff[0]);
        user("ENCODER2", 3, outletStaff[1]);
        user("CASHIER", 3, outletStaff[2]);
        user("VIEWER", 2, outletStaff[3]);
        user("GUEST", 1, outletStaff[4]);
        // These are positions in m_y.users in push order. Positions 4 and 5 (ENCODER1, ENCODER2)
        // receive T.R.A.s, and positions 3 and 4 (MANAGER, ENCODER1) receive stock documents.
        m_encoders = {4, 5};
        m_stockClerks = {3, 4};
        // Outlet staff not used as users form the pool of outlet secretaries.
        m_secretaryPool.assign(outletStaff.begin() + 5, outletStaff.end());
    }

    void makeSecretaries() {
        SampleRng rng = m_root.fork(4);
        for (int o = 0; o < m_sizes.outlets; ++o) {
            // About 15% of outlets have no secretary, and one staff member may serve several
            // outlets.
            if (rng.chance(0.15))
                continue;
            m_y.secretaries.push_back({kFirstOutlet + o, rng.pick(m_secretaryPool)});
        }
    }

    // ---- documents -----------------------------------------------------------------------

    int &stockOf(int outlet, int item) {
        // Each outlet has one row: with 300 items, outlet 2 and item 5 is slot 605.
        return m_stock[size_t(outlet) * m_y.items.size() + size_t(item)];
    }

    // A price of the item valid on the date; -1 when none is.
    int priceOn(int item, const QDate &date, SampleRng &rng) const {
        std::vector<int> valid;
        for (int p : m_itemPrices[size_t(item)]) {
            const Price &price = m_y.prices[size_t(p)];
            if (price.from <= date && price.to >= date)
                valid.push_back(p);
        }
        if (valid.empty())
            return -1;
        // With several valid prices, the one listed first wins half the time. Otherwise any of
        // them is drawn, the first included.
        return valid.size() == 1 || rng.chance(0.5) ? valid.front() : rng.pick(valid);
    }

    Line line(int item, int price, double qty, double discount) const {
        Line l;
        l.item = item;
        // With no valid price (-1), the line keeps Line's own defaults for price code, description
        // and price.
        if (price >= 0) {
            const Price &p = m_y.prices[size_t(price)];
            l.priceCode = p.code;
            l.priceDesc = p.desc;
            l.price = p.price;
        }
        l.qty = qty;
        l.discount = discount;
        // Gross and net are rounded separately: price 254, qty 3 and discount 5 give gross 762 and
        // net 762 - 38.10 = 723.90. A negative qty, as in a return, gives negative amounts.
        l.gross = roundAmount(l.price * qty);
        l.net = roundAmount(l.gross - l.price * qty * discount / 100.0);
        return l;
    }

    Line overrideLine(int item, double price) const {
        Line l;
        l.item = item;
        // This is a one-piece line at a typed price with code "000", used for forwarded balances.
        l.priceCode = QStringLiteral("000");
        l.priceDesc = QStringLiteral("PRICE OVERRIDE");
        l.price = price;
        l.qty = 1;
        l.gross = price;
        l.net = price;
        return l;
    }

    void addStockDocs(std::vector<StockDoc> &docs, StockDoc header, std::vector<Line> lines) {
        // 130 lines become documents of 60, 60 and 10 lines, and no lines make no document.
        for (size_t start = 0; start < lines.size(); start += kLinesPerStockDoc) {
            StockDoc doc = header;
            const size_t end = std::min(lines.size(), start + kLinesPerStockDoc);
            doc.lines.assign(lines.begin() + long(start), lines.begin() + long(end));
            docs.push_back(std::move(doc));
        }
    }

    int pickBuyer(SampleRng &rng, const QDate &date) {
        // There are up to eight weighted draws. A member registered after the date is rejected,
        // and -1 after eight rejections means no sale.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const double r = rng.real(0, m_buyerCumulative.back());
            const size_t k =
                size_t(std::upper_bound(m_buyerCumulative.begin(), m_buyerCumulative.end(), r) -
                       m_buyerCumulative.begin());
            // The min guards a draw equal to the last sum, for which upper_bound returns the end.
            const int member = m_buyers[std::min(k, m_buyers.size() - 1)];
            if (m_y.members[size_t(member)].registered <= date)
                return member;
        }
        return -1;
    }

    int pickOutlet(SampleRng &rng) {
        double total = 0;
        for (double w : m_outletWeight)
            total += w;
        double r = rng.real(0, total);
        // Weights are subtracted until the draw goes below zero. The last outlet is the fallback
        // when rounding leaves r at zero.
        for (int o = 0; o < int(m_outletWeight.size()); ++o) {
            r -= m_outletWeight[size_t(o)];
            if (r < 0)
                return o;
        }
        return int(m_outletWeight.size()) - 1;
    }

    void simulate() {
        SampleRng rng = m_root.fork(5);
        // The year's documents start on the first business day from January 2.
        const QDate first = nextBusinessDay(QDate(m_y.year, 1, 2));
        int fullYearDays = 0;
        // The daily rates divide by all business days of the calendar year. A year that stops
        // before December therefore gets proportionally fewer documents, not the full yearly count
        // squeezed into fewer days.
        for (QDate d = first; d.year() == m_y.year; d = d.addDays(1))
            fullYearDays += businessDay(d) ? 1 : 0;
        const double trasPerDay = double(m_sizes.tras) / fullYearDays;
        const double strsPerDay = double(m_sizes.strs) / fullYearDays;
        const double repsPerDay = double(m_sizes.reps) / fullYearDays;
        // iouOpen tracks each member's unpaid I.O.U. value during the simulation. Sales and
        // forwarded balances raise it, and replacements lower it.
        std::vector<double> iouOpen(m_y.members.size(), 0.0);

        int dayIndex = 0;
        for (QDate day = first; day <= m_y.until && day.year() == m_y.year; day = day.addDays(1)) {
            if (!businessDay(day))
                continue;
            // The first business day brings every outlet's opening stock, and later days restock.
            if (dayIndex == 0)
                openingStock(rng, day);
            else
                restock(rng, day, dayIndex);
            // Stock arrives first, so the day's transfers, replacements and sales can draw on that
            // day's deliveries.
            for (int k = countFor(strsPerDay, rng); k > 0; --k)
                transfer(rng, day);
            for (int k = countFor(repsPerDay, rng); k > 0; --k)
                replacement(rng, day, iouOpen);
            // Forwarded balances are spread over the first six business days of January.
            if (day.month() == 1 && dayIndex < 6)
                balancesForwarded(rng, day, dayIndex, iouOpen);
            // The number of sales varies from 60% to 140% of the average daily count.
            sales(rng, day, int(std::lround(trasPerDay * rng.real(0.6, 1.4))), iouOpen);
            ++dayIndex;
        }
    }

    // Whole documents for a day at an average rate.
    static int countFor(double perDay, SampleRng &rng) {
        // An average of 2.3 gives 2 documents, plus a third one with a 30% chance.
        const int whole = int(perDay);
        return whole + (rng.chance(perDay - whole) ? 1 : 0);
    }

    void openingStock(SampleRng &rng, const QDate &day) {
        for (int o = 0; o < m_sizes.outlets; ++o) {
            std::vector<Line> lines;
            for (int item : m_assortment[size_t(o)]) {
                // Every carried item starts with 8 to 36 pieces at the day's price.
                const int qty = rng.range(8, 36);
                lines.push_back(line(item, priceOn(item, day, rng), qty, 0));
                stockOf(o, item) += qty;
            }
            StockDoc header;
            // For o = 0 this gives "BEG0000001".
            header.sino = QStringLiteral("BEG%1").arg(o + 1, 7, 10, QLatin1Char('0'));
            header.date = day;
            header.to = kFirstOutlet + o;
            header.from = kOpeningStock;
            header.receiver = rng.pick(m_stockClerks);
            header.remarks = QStringLiteral("BEGINNING INVENTORY %1").arg(m_y.year);
            addStockDocs(m_y.drs, header, std::move(lines));
        }
    }

    void restock(SampleRng &rng, const QDate &day, int dayIndex) {
        for (int o = 0; o < m_sizes.outlets; ++o) {
            // Outlets take turns: outlet o restocks when dayIndex + o is a multiple of 6, so
            // outlet 1 restocks on days 5, 11, 17 and so on.
            if ((dayIndex + o) % kRestockEvery != 0)
                continue;
            std::vector<Line> lines;
            for (int item : m_assortment[size_t(o)]) {
                int &stock = stockOf(o, item);
                if (stock >= kReorderPoint)
                    continue;
                // An item with 4 on hand gets 26 to 36 more, ending at 30 to 40.
                const int qty = kRestockLevel - stock + rng.range(0, 10);
                lines.push_back(line(item, priceOn(item, day, rng), qty, 0));
                stock += qty;
            }
            if (lines.empty())
                continue;
            StockDoc header;
            header.sino =
                QStringLiteral("SI%1").arg(rng.range(1000000, 9999999), 8, 10, QLatin1Char('0'));
            header.date = day;
            header.to = kFirstOutlet + o;
            header.from = kMainCenter;
            header.receiver = rng.pick(m_stockClerks);
            header.discount = rng.chance(0.1) ? 5.0 : 0.0;
            addStockDocs(m_y.drs, header, std::move(lines));
        }
    }

    void transfer(SampleRng &rng, const QDate &day) {
        // A transfer needs two distinct outlets.
        if (m_sizes.outlets < 2)
            return;
        const int from = rng.range(0, m_sizes.outlets - 1);
        // to is drawn from one fewer outlet and shifted past from, so the two always differ.
        int to = rng.range(0, m_sizes.outlets - 2);
        if (to >= from)
            ++to;
        std::vector<Line> lines;
        const auto &carried = m_assortment[size_t(from)];
        const int wanted = rng.range(1, 8);
        std::set<int> used;
        for (int attempt = 0; attempt < wanted * 3 && int(lines.size()) < wanted; ++attempt) {
            const int item = rng.pick(carried);
            int &stock = stockOf(from, item);
            // Only items with at least 12 on hand move, and at most stock - 6 of them, so the
            // source keeps six or more: 12 on hand allows 2 to 6.
            if (used.count(item) || stock < 12)
                continue;
            used.insert(item);
            const int qty = rng.range(2, std::min(10, stock - 6));
            lines.push_back(line(item, priceOn(item, day, rng), qty, 0));
            stock -= qty;
            stockOf(to, item) += qty;
        }
        if (lines.empty())
            return;
        StockDoc doc;
        doc.sino = QStringLiteral("MAIN CTR.");
        doc.date = day;
        doc.to = kFirstOutlet + to;
        doc.from = kFirstOutlet + from;
        doc.receiver = rng.pick(m_stockClerks);
        doc.lines = std::move(lines);
        m_y.strs.push_back(std::move(doc));
    }

    void replacement(SampleRng &rng, const QDate &day, std::vector<double> &iouOpen) {
        std::vector<int> holders;
        // Only members whose open I.O.U. value exceeds 100 get replacement goods.
        for (int m = 0; m < int(iouOpen.size()); ++m)
            if (iouOpen[size_t(m)] > 100)
                holders.push_back(m);
        if (holders.empty())
            return;
        const int dealer = rng.pick(holders);
        const int outlet = m_y.members[size_t(dealer)].homeOutlet;
        const double discount = rng.chance(0.1) ? 10.0 : 0.0;
        double open = iouOpen[size_t(dealer)];
        std::vector<Line> lines;
        std::set<int> used;
        // There are up to 12 tries for up to four distinct items. A line is kept only if it has a
        // price and its value after the document discount still fits within the open amount.
        for (int attempt = 0; attempt < 12 && lines.size() < 4; ++attempt) {
            const int item = rng.pick(m_assortment[size_t(outlet)]);
            const int stock = stockOf(outlet, item);
            if (used.count(item) || stock < 1)
                continue;
            // The item panel refuses more than the outlet has on hand.
            Line l = line(item, priceOn(item, day, rng), rng.range(1, std::min(3, stock)), 0);
            const double value = l.net - l.net * discount / 100.0;
            if (l.priceCode.isEmpty() || value > open)
                continue;
            used.insert(item);
            open -= value;
            // Replacement goods go into the outlet's stock, and their value comes off the dealer's
            // open amount.
            stockOf(outlet, item) += int(l.qty);
            lines.push_back(l);
        }
        if (lines.empty())
            return;
        iouOpen[size_t(dealer)] = open;
        StockDoc doc;
        doc.sino = QStringLiteral("R%1").arg(rng.range(100000, 999999));
        doc.date = day;
        doc.to = kFirstOutlet + outlet;
        // The source here is the dealer's member index, not an area.
        doc.from = dealer;
        doc.receiver = rng.pick(m_stockClerks);
        doc.discount = discount;
        doc.lines = std::move(lines);
        m_y.reps.push_back(std::move(doc));
    }

    // Dealers who owed at the end of last year start with one line of the non-stock item.
    void balancesForwarded(SampleRng &rng, const QDate &day, int dayIndex,
                           std::vector<double> &iouOpen) {
        for (int k = 0; k < int(m_buyers.size()); ++k) {
            const int member = m_buyers[size_t(k)];
            const Member &m = m_y.members[size_t(member)];
            // Each buyer is handled on one day only: buyer k on the day whose index equals k % 6.
            // Even then, only dealers are handled, and only with a 10% chance.
            if (m.statCode != QLatin1String("1") || k % 6 != dayIndex || !rng.chance(0.1))
                continue;
            Tra tra;
            tra.date = day;
            tra.seconds = rng.range(8 * 3600, 9 * 3600);
            tra.outlet = m.homeOutlet;
            tra.member = member;
            tra.receiver = rng.pick(m_encoders);
            tra.type = rng.chance(0.1) ? QStringLiteral("IOU") : QStringLiteral("OTC");
            tra.upline = m.upline;
            // The balance, 500 to 20,000 in steps of 50, is a single override line. When the
            // T.R.A. is an I.O.U., it adds to the dealer's open amount.
            tra.lines.push_back(overrideLine(m_forwardedItem, 50.0 * rng.range(10, 400)));
            if (tra.type == QLatin1String("IOU"))
                iouOpen[size_t(member)] += tra.lines.back().net;
            m_y.tras.push_back(std::move(tra));
        }
    }

    void sales(SampleRng &rng, const QDate &day, int count, std::vector<double> &iouOpen) {
        std::vector<int> times;
        for (int k = 0; k < count; ++k)
            times.push_back(rng.range(8 * 3600, 18 * 3600));
        // Sorting the times keeps the day's T.R.A.s in time order.
        std::sort(times.begin(), times.end());
        for (int seconds : times) {
            const int member = pickBuyer(rng, day);
            if (member < 0)
                continue;
            const Member &m = m_y.members[size_t(member)];
            Tra tra;
            tra.date = day;
            tra.seconds = seconds;
            // 85% of buyers shop at their home outlet, and the rest at a weighted random outlet.
            tra.outlet = rng.chance(0.85) ? m.homeOutlet : pickOutlet(rng);
            tra.member = member;
            tra.receiver = rng.pick(m_encoders);
            const int status = m.statCode.toInt();
            // Dealers pay cash 10% of the time, take an I.O.U. in 6% of the remaining cases, and
            // otherwise buy O.T.C. Consumers pay cash 12% of the time. Everyone else gets type
            // XXX, which carries no upline.
            if (status == 1)
                tra.type = rng.chance(0.1)    ? QStringLiteral("CSH")
                           : rng.chance(0.06) ? QStringLiteral("IOU")
                                              : QStringLiteral("OTC");
            else if (status == 2)
                tra.type = rng.chance(0.12) ? QStringLiteral("CSH") : QStringLiteral("OTC");
            else
                tra.type = QStringLiteral("XXX");
            tra.upline = tra.type == QLatin1String("XXX") ? -1 : m.upline;
            // 3% of T.R.A.s carry the three rates used by lineValue; d1 also lowers what an I.O.U.
            // adds.
            if (rng.chance(0.03)) {
                tra.d1 = rng.chance(0.5) ? 5.0 : 10.0;
                tra.d2 = rng.chance(0.5) ? 1.0 : 1.12;
                tra.d3 = rng.chance(0.5) ? 0.0 : 10.0;
            }

            const auto &carried = m_assortment[size_t(tra.outlet)];
            const int wanted = rng.range(1, 9);
            const bool bulk = status == 1 && rng.chance(0.2);
            std::set<int> used;
            for (int attempt = 0; attempt < wanted * 3 && int(tra.lines.size()) < wanted;
                 ++attempt) {
                const int item = rng.pick(carried);
                int &stock = stockOf(tra.outlet, item);
                // Out-of-stock and unpriced items are skipped, and qty never exceeds what is on
                // hand, so stock cannot go below zero here.
                if (used.count(item) || stock <= 0)
                    continue;
                const int price = priceOn(item, day, rng);
                if (price < 0)
                    continue;
                used.insert(item);
                // In one dealer T.R.A. out of five, the dealer buys 4 to 12 of each item.
                const int qty = std::min(stock, bulk ? rng.range(4, 12) : rng.range(1, 4));
                const double discount = rng.chance(0.1) ? (rng.chance(0.5) ? 5.0 : 10.0) : 0.0;
                tra.lines.push_back(line(item, price, qty, discount));
                stock -= qty;
            }
            // A returned piece goes back on the shelf as a negative line.
            if (!tra.lines.empty() && rng.chance(0.005)) {
                const int item = rng.pick(carried);
                const int price = priceOn(item, day, rng);
                // The return uses an item not already sold on this T.R.A. and puts one piece back.
                if (price >= 0 && !used.count(item)) {
                    tra.lines.push_back(line(item, price, -1, 0));
                    stockOf(tra.outlet, item) += 1;
                }
            }
            // A T.R.A. that found no goods is dropped entirely.
            if (tra.lines.empty())
                continue;
            // An I.O.U. adds each line's net, less rate d1, to the member's open amount.
            if (tra.type == QLatin1String("IOU"))
                for (const Line &l : tra.lines)
                    iouOpen[size_t(member)] += l.net - l.net * tra.d1 / 100.0;
            m_y.tras.push_back(std::move(tra));
        }
    }

    // ---- numbers -------------------------------------------------------------------------

    // Gives the documents their numbers in date order; now and then a number typed a second
    // time becomes a derived number: its last five characters and the next letter.
    void numberSequence(std::vector<StockDoc> &docs) {
        // The stable sort keeps same-day documents in the order they were made.
        std::stable_sort(docs.begin(), docs.end(),
                         [](const StockDoc &a, const StockDoc &b) { return a.date < b.date; });
        int next = 0;
        std::map<QString, QChar> letters;
        QString lastPlain;
        const int every = derivedEvery(int(docs.size()));
        int index = 0;
        for (StockDoc &doc : docs) {
            // index counts only from the first plain number on. Every every-th document after that
            // is derived from the last plain number and takes no number of its own, so the plain
            // numbers stay consecutive.
            if (!lastPlain.isEmpty() && ++index % every == 0) {
                doc.number = derived(lastPlain, 5, letters);
                continue;
            }
            doc.number = padNumber(++next, 6);
            lastPlain = doc.number;
        }
    }

    // A few per kind whatever the size: about one in 300, at least three or four.
    static int derivedEvery(int documents) { return std::clamp(documents / 4, 20, 333); }

    // "000123" with keep 5 gives "00123A", and the next derived number on the same stem gives
    // "00123B". Each numbering run has its own letters map.
    static QString derived(const QString &number, int keep, std::map<QString, QChar> &letters) {
        const QString stem = number.right(keep);
        auto it = letters.find(stem);
        const QChar letter =
            it == letters.end() ? QLatin1Char('A') : QChar(it->second.unicode() + 1);
        letters[stem] = letter;
        return stem + letter;
    }

    void numberDocuments() {
        SampleRng rng = m_root.fork(6);
        numberSequence(m_y.drs);
        numberSequence(m_y.strs);
        numberSequence(m_y.reps);

        // T.R.A.s are ordered by date and time once, here, and priceTras and makeReceipts rely on
        // this order.
        std::stable_sort(m_y.tras.begin(), m_y.tras.end(), [](const Tra &a, const Tra &b) {
            return a.date != b.date ? a.date < b.date : a.seconds < b.seconds;
        });
        // Each outlet numbers from its own range of pre-printed forms.
        std::vector<int> perOutlet(size_t(m_sizes.outlets), 0);
        for (const Tra &t : m_y.tras)
            ++perOutlet[size_t(t.outlet)];
        const int busiest =
            perOutlet.empty() ? 0 : *std::max_element(perOutlet.begin(), perOutlet.end());
        // Example: a busiest count of 3000 gives 3750, rounded up to 4000, with 1000 as the floor.
        // The size is then cut so the outlets share 899,999 numbers, but never below the busiest
        // count. With 4000, outlet 0 numbers 100001 to 104000.
        int size = std::max(1000, (busiest * 5 / 4 + 999) / 1000 * 1000);
        size = std::min(size, 899999 / std::max(1, m_sizes.outlets));
        size = std::max(size, busiest); // ranges never overlap, even if they must run past 999999
        for (int o = 0; o < m_sizes.outlets; ++o)
            m_y.ranges.push_back(
                {100000 + o * size + 1, 100000 + (o + 1) * size, kFirstOutlet + o});

        std::vector<int> counter(size_t(m_sizes.outlets), 0);
        std::vector<QString> lastPlain(size_t(m_sizes.outlets));
        std::map<QString, QChar> letters;
        int cash = 0;
        const QDate previewCutoff = m_y.until.addDays(-3);
        const int every = derivedEvery(int(m_y.tras.size()));
        int index = 0;
        for (Tra &t : m_y.tras) {
            QString &last = lastPlain[size_t(t.outlet)];
            // Derived numbers use the outlet's last plain number but one shared index, so every
            // every-th T.R.A. overall gets one.
            if (!last.isEmpty() && ++index % every == 0) {
                t.number = derived(last, 5, letters);
            } else {
                const int value = m_y.ranges[size_t(t.outlet)].low + counter[size_t(t.outlet)]++;
                t.number = padNumber(value, 6);
                last = t.number;
            }
            if (t.type == QLatin1String("CSH"))
                t.cashNo = ++cash;
            // Everything up to three days before the last day is previewed, and later T.R.A.s half
            // the time. Only previewed O.T.C. can be flagged, at about 1%.
            t.previewed = t.date <= previewCutoff || rng.chance(0.5);
            t.flagged = t.previewed && t.type == QLatin1String("OTC") && rng.chance(0.01);
            // Due dates come from the schedule table that belongs to the member's status.
            t.due = dueDate(t.date, m_y.members[size_t(t.member)].statCode);
        }
    }

    // ---- volume discounts ----------------------------------------------------------------

    std::array<double, 6> groupSums(const Tra &t) const {
        std::array<double, 6> sums{};
        for (const Line &l : t.lines)
            sums[size_t(productGroup(m_y.items[size_t(l.item)].typeCode))] += l.net;
        return sums;
    }

    // The discount the program computes: the same tiers, rates and rounding.
    double discountOf(const std::array<double, 6> &amounts, const std::array<double, 6> &totals,
                      bool noDiscount) const {
        if (noDiscount)
            return 0;
        GroupSums invoice{};
        std::array<double, 5> rates{};
        for (int g = 1; g <= 5; ++g) {
            invoice[size_t(g - 1)] = amounts[size_t(g)];
            // Each group's rate comes from the tier its total falls in, or 0 when none, as in
            // group 3's gap. The given amounts are then discounted by volumeDiscount at those
            // rates.
            rates[size_t(g - 1)] = tierPercent(m_y.tiers, g, totals[size_t(g)]).value_or(0) / 100.0;
        }
        return volumeDiscount(invoice, rates);
    }

    // The invoice discount and net of every previewed T.R.A., from the member's month-to-date
    // totals; and the month discount each member earned.
    void priceTras() {
        std::vector<std::vector<int>> byMember(m_y.members.size());
        for (int i = 0; i < int(m_y.tras.size()); ++i)
            byMember[size_t(m_y.tras[size_t(i)].member)].push_back(i);
        for (int member = 0; member < int(byMember.size()); ++member) {
            const auto &list = byMember[size_t(member)]; // already in date and time order
            size_t i = 0;
            std::array<double, 6> month{};
            int currentMonth = 0;
            while (i < list.size()) {
                const Tra &first = m_y.tras[size_t(list[i])];
                // The month totals restart with each new month.
                if (first.date.month() != currentMonth) {
                    month = {};
                    currentMonth = first.date.month();
                }
                // T.R.A.s of one moment see each other.
                size_t j = i;
                // Because the totals include the current T.R.A.s, a first invoice of 6000 in group
                // 1 is priced at the 10% tier, not at zero.
                while (j < list.size() && m_y.tras[size_t(list[j])].date == first.date &&
                       m_y.tras[size_t(list[j])].seconds == first.seconds) {
                    const auto sums = groupSums(m_y.tras[size_t(list[j])]);
                    for (int g = 1; g <= 5; ++g)
                        month[size_t(g)] += sums[size_t(g)];
                    ++j;
                }
                for (size_t k = i; k < j; ++k) {
                    Tra &t = m_y.tras[size_t(list[k])];
                    // Unpreviewed T.R.A.s count toward the month but get no discount or net.
                    if (!t.previewed)
                        continue;
                    const auto sums = groupSums(t);
                    double total = 0;
                    for (int g = 1; g <= 5; ++g)
                        total += sums[size_t(g)];
                    // Consumers (status "2") get no invoice discount.
                    t.prompt = discountOf(
                        sums, month, m_y.members[size_t(member)].statCode == QLatin1String("2"));
                    t.nets = roundAmount(total - t.prompt);
                }
                i = j;
            }
        }
    }

    // What is left of the month's volume discount once the invoices' discounts are deducted
    // (kept only from half a peso up), by member and month.
    std::map<std::pair<int, int>, double> remainingMonthDiscounts() const {
        std::map<std::pair<int, int>, std::array<double, 6>> totals;
        std::map<std::pair<int, int>, double> given;
        for (const Tra &t : m_y.tras) {
            const auto key = std::make_pair(t.member, t.date.month());
            auto &sum = totals[key];
            const auto sums = groupSums(t);
            for (int g = 1; g <= 5; ++g)
                sum[size_t(g)] += sums[size_t(g)];
            if (t.previewed)
                given[key] += t.prompt;
        }
        std::map<std::pair<int, int>, double> remaining;
        for (const auto &[key, sums] : totals) {
            const double g = given[key];
            // A member-month for which no invoice discount was given is skipped entirely.
            if (std::abs(g) < 0.005)
                continue;
            const bool none = m_y.members[size_t(key.first)].statCode == QLatin1String("2");
            // The whole month is priced as one invoice. For example, 120.40 due with 100 given
            // leaves 20.40, while a remainder of 0.30 is dropped.
            const double left = roundAmount(discountOf(sums, sums, none) - g);
            if (left >= 0.5)
                remaining[key] = left;
        }
        return remaining;
    }

    // ---- receipts ------------------------------------------------------------------------

    QDate businessDayOnOrBefore(QDate d) const {
        // Only Sundays step back; a January 1 stays as it is.
        while (d.dayOfWeek() == Qt::Sunday)
            d = d.addDays(-1);
        return d;
    }

    double surchargeRate(double amount) const {
        // The first bracket that contains the amount wins, and amounts outside every bracket pay
        // no surcharge.
        for (const Bracket &b : m_y.brackets)
            if (b.min <= amount && b.max >= amount)
                return b.rate;
        return 0;
    }

    void makeReceipts() {
        SampleRng rng = m_root.fork(7);
        struct Group {
            int member = -1;
            QDate due;
            double credits = 0;
            QDate lastDate;
            int month = 0;
            int record = -1;
        };
        std::map<std::pair<int, QDate>, Group> groups;
        for (int i = 0; i < int(m_y.tras.size()); ++i) {
            const Tra &t = m_y.tras[size_t(i)];
            // Only previewed, unflagged O.T.C. T.R.A.s are collected, grouped by member and due
            // date.
            if (t.type != QLatin1String("OTC") || !t.previewed || t.flagged)
                continue;
            Group &g = groups[{t.member, t.due}];
            // The group's month and record come from its first T.R.A. in time order.
            if (g.member < 0) {
                g.member = t.member;
                g.due = t.due;
                g.month = t.date.month();
                g.record = i;
            }
            g.credits += t.nets;
            g.lastDate = std::max(g.lastDate, t.date);
        }
        // The month's remaining discount goes with the due date of the largest credits.
        std::map<std::pair<int, int>, const Group *> largest;
        for (const auto &[key, g] : groups) {
            const Group *&best = largest[{g.member, g.month}];
            // On a tie, the group met first in map order is kept.
            if (!best || g.credits > best->credits)
                best = &g;
        }
        const auto remaining = remainingMonthDiscounts();

        for (const auto &[key, g] : groups) {
            const double credits = roundAmount(g.credits);
            // A group whose credits round to zero or less, as a group of returns can, gets no
            // receipt.
            if (credits <= 0)
                continue;
            double promptDisc = 0;
            // The remaining month discount goes only to that largest group and never exceeds its
            // credits.
            if (auto it = remaining.find({g.member, g.month});
                it != remaining.end() && largest[{g.member, g.month}] == &g)
                promptDisc = std::min(it->second, credits);
            // A due date on a Sunday may be paid on the Monday without surcharge.
            const QDate effective = g.due.dayOfWeek() == Qt::Sunday ? g.due.addDays(1) : g.due;
            auto onTime = [&]() {
                // An on-time payment falls between the later of the last sale and ten days before
                // the effective due date, and that due date itself, moved back off a Sunday.
                const QDate earliest = std::max(g.lastDate, effective.addDays(-10));
                return businessDayOnOrBefore(earliest.addDays(
                    rng.range(0, int(std::max<qint64>(0, earliest.daysTo(effective))))));
            };
            // A late payment comes 1 to 35 days after the effective due date, moved forward to the
            // next business day.
            auto late = [&]() { return nextBusinessDay(effective.addDays(rng.range(1, 35))); };
            const double r = rng.unit();
            // 55% pay on time in full, less the month discount. 18% pay late in full with a
            // surcharge. 17% pay 30% to 70% on time and, 80% of the time, the rest late with a
            // surcharge on that rest. The last 10% never pay.
            if (r < 0.55) {
                addReceipt(rng, g.member, g.record, onTime(), g.due, credits - promptDisc, 0,
                           promptDisc);
            } else if (r < 0.73) {
                addReceipt(rng, g.member, g.record, late(), g.due, credits,
                           roundAmount(surchargeRate(credits) * credits), 0);
            } else if (r < 0.90) {
                const double part = roundAmount(credits * rng.real(0.3, 0.7));
                addReceipt(rng, g.member, g.record, onTime(), g.due, part, 0, 0);
                if (rng.chance(0.8)) {
                    const double rest = roundAmount(credits - part);
                    addReceipt(rng, g.member, g.record, late(), g.due, rest,
                               roundAmount(surchargeRate(rest) * rest), 0);
                }
            }
        }

        // Receipts are numbered after sorting by date and time. Numbers are 8 wide, and derived
        // numbers keep 7 characters.
        std::stable_sort(m_y.receipts.begin(), m_y.receipts.end(),
                         [](const Receipt &a, const Receipt &b) {
                             return a.date != b.date ? a.date < b.date : a.seconds < b.seconds;
                         });
        std::map<QString, QChar> letters;
        int next = 0;
        QString lastPlain;
        const int every = derivedEvery(int(m_y.receipts.size()));
        int index = 0;
        for (Receipt &receipt : m_y.receipts) {
            if (!lastPlain.isEmpty() && ++index % every == 0) {
                receipt.number = derived(lastPlain, 7, letters);
                continue;
            }
            receipt.number = padNumber(++next, 8);
            lastPlain = receipt.number;
        }
    }

    void addReceipt(SampleRng &rng, int member, int record, const QDate &date, const QDate &due,
                    double amount, double surcharge, double promptz) {
        // No receipt is made when it would fall after the last day or outside the year, or when
        // there is no amount, so late payments past the end simply vanish.
        if (date > m_y.until || date.year() != m_y.year || amount <= 0)
            return;
        Receipt r;
        r.date = date;
        r.seconds = rng.range(8 * 3600, 18 * 3600);
        r.member = member;
        r.record = record;
        r.amount = roundAmount(amount);
        r.surcharge = surcharge;
        r.promptz = promptz;
        r.due = due;
        // 85% are CASH and 10% CHECK. The rest are "C" when there is a surcharge and "P"
        // otherwise.
        const double kind = rng.unit();
        // Most come through the payments window; a few were keyed in the O.R. editor.
        r.charpay = kind < 0.85     ? QStringLiteral("CASH")
                    : kind < 0.95   ? QStringLiteral("CHECK")
                    : surcharge > 0 ? QStringLiteral("C")
                                    : QStringLiteral("P");
        if (rng.chance(0.05))
            r.remarks = QStringLiteral("* Adjustment O.R. *");
        m_y.receipts.push_back(r);
    }

    void makeDeposits() {
        SampleRng rng = m_root.fork(8);
        std::map<QDate, double> collected;
        for (const Receipt &r : m_y.receipts)
            collected[r.date] += r.amount + r.surcharge;
        for (const auto &[date, total] : collected) {
            // Each day splits into a morning deposit of 40% to 70% and an afternoon deposit for
            // the rest, so the two add up to the rounded collection: 10,000 with a draw of 0.55
            // gives 5,500 and 4,500.
            const double morning = roundAmount(total * rng.real(0.4, 0.7));
            const QStringList &names = banks();
            m_y.deposits.push_back({date, names[rng.range(0, names.size() - 1)], morning, true});
            m_y.deposits.push_back(
                {date, names[rng.range(0, names.size() - 1)], roundAmount(total - morning), false});
        }
    }

    // ---- rebates and balances ------------------------------------------------------------

    void makeRebates() {
        SampleRng rng = m_root.fork(9);
        // O.T.C. sales by month, dealer, type and area.
        struct Key {
            int month, member;
            QString type;
            int outlet;
            bool operator<(const Key &o) const {
                return std::tie(month, member, type, outlet) <
                       std::tie(o.month, o.member, o.type, o.outlet);
            }
        };
        std::map<Key, double> sales;
        // Only O.T.C. stock lines count, each valued with its T.R.A.'s three rates.
        for (const Tra &t : m_y.tras) {
            if (t.type != QLatin1String("OTC"))
                continue;
            for (const Line &l : t.lines) {
                const Item &item = m_y.items[size_t(l.item)];
                if (!item.stock)
                    continue;
                sales[{t.date.month(), t.member, item.typeCode, t.outlet}] +=
                    lineValue(l.net, t.d1, t.d2, t.d3);
            }
        }
        std::map<std::pair<int, int>, std::pair<Key, double>> best;
        for (const auto &[key, value] : sales) {
            // For each member and month, the single key with the largest sales wins. A
            // member-month whose sales never exceed zero keeps a zero entry, which is skipped
            // below.
            auto &b = best[{key.month, key.member}];
            if (value > b.second)
                b = {key, value};
        }
        // Only a complete month counts: a last day of March 15 gives 2, March 31 gives 3, and
        // December 31 gives 12.
        const int lastMonth = m_y.until.addDays(1).month() == m_y.until.month()
                                  ? m_y.until.month() - 1
                                  : m_y.until.month();
        for (const auto &[who, entry] : best) {
            const auto &[key, gross] = entry;
            if (key.month > lastMonth || gross <= 0)
                continue;
            const QString &status = m_y.members[size_t(key.member)].statCode;
            if (status != QLatin1String("1") && status != QLatin1String("2"))
                continue;
            // Dealers get a rebate 25% of the time and consumers 5%; other statuses get none.
            if (!rng.chance(status == QLatin1String("1") ? 0.25 : 0.05))
                continue;
            Rebate r;
            r.typeCode = key.type;
            // The type name is taken from the first item of that type.
            for (const Item &item : m_y.items)
                if (item.typeCode == key.type) {
                    r.typeName = item.typeName;
                    break;
                }
            r.area = kFirstOutlet + key.outlet;
            r.member = key.member;
            r.statCode = status;
            r.netAmount = roundAmount(gross);
            r.p1 = rng.pick(std::vector<double>{0, 5, 10, 25});
            r.p2 = rng.pick(std::vector<double>{1.0, 1.10, 1.12});
            r.p3 = rng.pick(std::vector<double>{10, 15, 20});
            const double d = r.netAmount * r.p1 / 100.0;
            const double n = r.netAmount - d;
            // Example: net 10,000 with p1 5, p2 1.12 and p3 10 gives d = 500 and n = 9,500, so the
            // amount is 500 + 9,500 / 1.12 times 10% = 1,348.21.
            r.amount = roundAmount(d + n / r.p2 * r.p3 / 100.0);
            r.month = key.month;
            m_y.rebates.push_back(r);
        }
    }

    void makeOpeningBalances() {
        SampleRng rng = m_root.fork(10);
        std::vector<int> dealers;
        for (int i = 0; i < int(m_y.members.size()); ++i)
            if (m_y.members[size_t(i)].statCode == QLatin1String("1"))
                dealers.push_back(i);
        // The count is 3% of dealers, at least three, but never more than there are: 500 dealers
        // give 15, and two dealers give 2.
        const int wanted =
            std::min(int(dealers.size()), std::max(3, int(dealers.size()) * 3 / 100));
        for (int k = 0; k < wanted; ++k)
            std::swap(dealers[size_t(k)], dealers[size_t(rng.range(k, int(dealers.size()) - 1))]);
        dealers.resize(size_t(wanted));
        std::sort(dealers.begin(), dealers.end());
        // Balances run from 1,000 to 20,000 in steps of 100, in member order.
        for (int member : dealers)
            m_y.openingBalances.push_back({member, 100.0 * rng.range(10, 200)});
    }

    ScaleSizes m_sizes;
    SampleRng m_root;
    SampleYear m_y;
    QDate m_schedStart;
    int m_forwardedItem = -1;
    std::vector<std::vector<int>> m_itemPrices;
    std::vector<std::vector<int>> m_assortment; // by outlet (0-based)
    std::vector<int> m_stock;
    std::vector<double> m_outletWeight;
    std::vector<int> m_buyers;
    // m_buyers and m_buyerCumulative run in parallel: entry k is buyer m_buyers[k], with the sum
    // of all weights up to and including its own.
    std::vector<double> m_buyerCumulative;
    std::vector<int> m_encoders;
    std::vector<int> m_stockClerks;
    std::vector<int> m_secretaryPool;
};

} // namespace

std::optional<Scale> parseScale(const QString &text) {
    // Case and surrounding spaces are ignored, and any other word gives no scale.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("small"))
        return Scale::Small;
    if (t == QLatin1String("branch"))
        return Scale::Branch;
    if (t == QLatin1String("large"))
        return Scale::Large;
    return std::nullopt;
}

ScaleSizes scaleSizes(Scale scale) {
    switch (scale) {
    case Scale::Small:
        return {200, 300, 4, 500, 150, 100};
    case Scale::Branch:
        return {5000, 2000, 20, 20000, 800, 300};
    case Scale::Large:
        return {50000, 20000, 200, 200000, 8000, 3000};
    }
    // An enum value outside the three cases gives a default ScaleSizes.
    return {};
}

SampleYear buildYear(const ScaleSizes &sizes, quint64 seed, int year, const QDate &until) {
    // Each call uses a fresh Builder, so no state carries over from one year to the next.
    return Builder(sizes, seed, year, until).build();
}

} // namespace lumo::sample
