// The code tables of the setup library from the command line: areas and their T.R.A. ranges,
// description and type codes, items. Every text is cleaned and padded as the editors do it,
// and refused with the editors' messages.

#include "cli/commands.h"

#include "members/areas.h"
#include "setup/code_library.h"
#include "setup/item_library.h"
#include "store/formats.h"

#include <optional>

namespace lumo::cli {

namespace {

std::optional<Database> openYear(const Invocation &inv, int *exitCode) {
    QString error;
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty()) {
        *exitCode = fail(error);
        return std::nullopt;
    }
    auto db = Database::open(path);
    if (!db) {
        *exitCode = fail(db.error());
        return std::nullopt;
    }
    return *db;
}

std::optional<CodeTable> codeTable(const QString &word) {
    const QString w = word.toLower();
    if (w == QLatin1String("desc"))
        return CodeTable::Descriptions;
    if (w == QLatin1String("type"))
        return CodeTable::Types;
    return std::nullopt;
}

// A refusal or a failure of the file ends the command with its message.
int report(const Checked &checked) {
    if (!checked)
        return fail(checked.error());
    if (*checked)
        return fail((*checked)->message);
    return 0;
}

int report(const Status &status) {
    return status ? 0 : fail(status.error());
}

QString arg(const Invocation &inv, int i) {
    return CleanEntry(inv.args.value(i));
}

int nextCode(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    if (!table || inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE next-code desc|type"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    auto next = nextFreeCode(*db, *table);
    if (!next)
        return fail(next.error());
    out(*next);
    return 0;
}

int areaForTra(const Invocation &inv) {
    bool ok = inv.args.size() == 1;
    const double number = ok ? inv.args[0].toDouble(&ok) : 0;
    if (!ok)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE area-for-tra NUMBER"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    auto area = PutAreaForTRA(*db, number);
    if (!area)
        return fail(area.error());
    out(area->code);
    out(area->description);
    return 0;
}

int addAreaCommand(const Invocation &inv) {
    if (inv.args.size() < 2 || inv.args.size() > 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-area CODE TOWN [PROVINCE]"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    return report(addArea(*db, {padCode(arg(inv, 0), 6), arg(inv, 1), arg(inv, 2)}));
}

int deleteAreaCommand(const Invocation &inv) {
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-area CODE"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    return report(removeArea(*db, padCode(arg(inv, 0), 6)));
}

int addRangeCommand(const Invocation &inv) {
    if (inv.args.size() != 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-range FROM UPTO AREA"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    const QString area = padCode(arg(inv, 2), 6);
    auto name = GetAreaName(*db, area);
    if (!name)
        return fail(name.error());
    return report(addRange(*db, padCode(arg(inv, 0), 6), padCode(arg(inv, 1), 6), area, *name));
}

int addCodeCommand(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    if (!table || inv.args.size() != 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-code desc|type CODE TEXT"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    return report(addCode(*db, *table, padCode(arg(inv, 1), 2), arg(inv, 2)));
}

int deleteCodeCommand(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    if (!table || inv.args.size() != 2)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-code desc|type CODE"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    return report(removeCode(*db, *table, padCode(arg(inv, 1), 2)));
}

int addItemCommand(const Invocation &inv) {
    if (inv.args.size() != 4)
        return fail(
            QStringLiteral("Usage: lumo-cli --db FILE add-item CODE NAME DESC-CODE TYPE-CODE"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    ItemRow row{padCode(arg(inv, 0), 8), arg(inv, 1), padCode(arg(inv, 2), 2), {},
                padCode(arg(inv, 3), 2), {}};
    auto desc = codeName(*db, CodeTable::Descriptions, row.desccode);
    if (!desc)
        return fail(desc.error());
    auto type = codeName(*db, CodeTable::Types, row.typecode);
    if (!type)
        return fail(type.error());
    row.itemdesc = *desc;
    row.itemtype = *type;
    return report(addItem(*db, row));
}

int deleteItemCommand(const Invocation &inv) {
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-item CODE"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    return report(removeItem(*db, padCode(arg(inv, 0), 8)));
}

const Registrar next{{QStringLiteral("next-code"), QStringLiteral("next-code desc|type"),
                      QStringLiteral("the lowest free description or type code"), nextCode}};
const Registrar outlet{{QStringLiteral("area-for-tra"), QStringLiteral("area-for-tra NUMBER"),
                        QStringLiteral("the area whose T.R.A. range holds the number"),
                        areaForTra}};
const Registrar addAreaReg{{QStringLiteral("add-area"),
                            QStringLiteral("add-area CODE TOWN [PROVINCE]"),
                            QStringLiteral("adds an area (outlet)"), addAreaCommand}};
const Registrar deleteAreaReg{{QStringLiteral("delete-area"), QStringLiteral("delete-area CODE"),
                               QStringLiteral("deletes an area that no document names"),
                               deleteAreaCommand}};
const Registrar addRangeReg{
    {QStringLiteral("add-range"), QStringLiteral("add-range FROM UPTO AREA"),
     QStringLiteral("gives an area a range of T.R.A. numbers"), addRangeCommand}};
const Registrar addCodeReg{{QStringLiteral("add-code"),
                            QStringLiteral("add-code desc|type CODE TEXT"),
                            QStringLiteral("adds a description or type code"), addCodeCommand}};
const Registrar deleteCodeReg{
    {QStringLiteral("delete-code"), QStringLiteral("delete-code desc|type CODE"),
     QStringLiteral("deletes a code that no item has"), deleteCodeCommand}};
const Registrar addItemReg{{QStringLiteral("add-item"),
                            QStringLiteral("add-item CODE NAME DESC-CODE TYPE-CODE"),
                            QStringLiteral("adds an item to the library"), addItemCommand}};
const Registrar deleteItemReg{{QStringLiteral("delete-item"), QStringLiteral("delete-item CODE"),
                               QStringLiteral("deletes an item that no document line names, "
                                              "with its prices"),
                               deleteItemCommand}};

} // namespace

} // namespace lumo::cli
