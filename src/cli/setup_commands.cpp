// The code tables of the setup library from the command line: areas and their T.R.A. ranges,
// description and type codes, items. Every text is cleaned and padded as the editors do it,
// and refused with the editors' messages.

#include "cli/commands.h"

#include "setup/setup_registers.h"
#include "store/codes.h"
#include "store/formats.h"

#include <optional>

namespace lumo::cli {

namespace {

// The word is matched without regard to case. Anything other than desc or type gives no table, and
// each caller then shows its usage line.
std::optional<CodeTable> codeTable(const QString &word) {
    const QString w = word.toLower();
    if (w == QLatin1String("desc"))
        return CodeTable::Descriptions;
    if (w == QLatin1String("type"))
        return CodeTable::Types;
    return std::nullopt;
}

// A refusal, a code in use or a failure of the file ends the command with its message.
int report(const Outcome &outcome) {
    // Success gives exit code 0; anything else prints the outcome's message and gives fail's code.
    return outcome ? 0 : fail(outcome.message());
}

// The registers of the year the options name.
std::optional<SetupRegisters> registers(const Invocation &inv, int *exitCode) {
    QString error;
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty()) {
        *exitCode = fail(error);
        return std::nullopt;
    }
    // Opened once here, so that a missing or damaged file is named before any rule runs; every
    // register call of the command uses this connection.
    auto db = Database::open(path);
    if (!db) {
        *exitCode = fail(db.error());
        return std::nullopt;
    }
    // Each register of the command works on this one open connection.
    return SetupRegisters(*db);
}

QString arg(const Invocation &inv, int i) {
    // value() gives an empty string for a missing index, so an absent optional PROVINCE becomes an
    // empty province.
    return CleanEntry(inv.args.value(i));
}

int nextCode(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    // These commands report usage through fail(), not usage().
    if (!table || inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE next-code desc|type"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // The lowest free code of the chosen table, as the registrar line describes it.
    auto next = reg->codes(*table).nextFree();
    if (!next)
        return fail(next.error());
    out(*next);
    return 0;
}

int areaForTra(const Invocation &inv) {
    bool ok = inv.args.size() == 1;
    // The T.R.A. number is parsed as a double; a missing or non-numeric value gets the usage line.
    const double number = ok ? inv.args[0].toDouble(&ok) : 0;
    if (!ok)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE area-for-tra NUMBER"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    auto area = reg->ranges.areaFor(number);
    if (!area)
        return fail(area.error());
    // The code and the description are printed on two lines, in that order.
    out(area->code);
    out(area->description);
    return 0;
}

int addAreaCommand(const Invocation &inv) {
    // Two or three arguments: code, town and an optional province.
    if (inv.args.size() < 2 || inv.args.size() > 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-area CODE TOWN [PROVINCE]"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // The code is normalised by the area-code rules. Town and province are only cleaned.
    return report(
        reg->areas.add({codeEntry(CodeKind::AreaCode, inv.args[0]), arg(inv, 1), arg(inv, 2)}));
}

int deleteAreaCommand(const Invocation &inv) {
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-area CODE"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    return report(reg->areas.remove(codeEntry(CodeKind::AreaCode, inv.args[0])));
}

int addRangeCommand(const Invocation &inv) {
    if (inv.args.size() != 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-range FROM UPTO AREA"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // The area's name as the editor shows it when its code is left.
    const QString area = codeEntry(CodeKind::AreaCode, inv.args[2]);
    auto name = reg->areas.name(area);
    if (!name)
        return fail(name.error());
    // FROM and UPTO are cleaned and padded to six characters, the same form as member codes
    // elsewhere.
    return report(reg->ranges.add({padCode(arg(inv, 0), 6), padCode(arg(inv, 1), 6), area, *name}));
}

int addCodeCommand(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    if (!table || inv.args.size() != 3)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE add-code desc|type CODE TEXT"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // codeKind(*table) picks the code rules that match the chosen table.
    return report(reg->codes(*table).add(codeEntry(codeKind(*table), inv.args[1]), arg(inv, 2)));
}

int deleteCodeCommand(const Invocation &inv) {
    const auto table = codeTable(inv.args.value(0));
    if (!table || inv.args.size() != 2)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-code desc|type CODE"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    return report(reg->codes(*table).remove(codeEntry(codeKind(*table), inv.args[1])));
}

int addItemCommand(const Invocation &inv) {
    if (inv.args.size() != 4)
        return fail(
            QStringLiteral("Usage: lumo-cli --db FILE add-item CODE NAME DESC-CODE TYPE-CODE"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // The texts of the codes as the editor shows them when their fields are left; the add
    // looks the codes up again in its own transaction.
    ItemRow row{codeEntry(CodeKind::ItemCode, inv.args[0]),        arg(inv, 1),
                codeEntry(CodeKind::DescriptionCode, inv.args[2]), {},
                codeEntry(CodeKind::TypeCode, inv.args[3]),        {}};
    auto desc = reg->descriptions.name(row.desccode);
    if (!desc)
        return fail(desc.error());
    auto type = reg->types.name(row.typecode);
    if (!type)
        return fail(type.error());
    row.itemdesc = *desc;
    row.itemtype = *type;
    // The add looks the codes up again itself, as the comment above notes; these names fill the
    // row's text fields.
    return report(reg->items.add(row));
}

int deleteItemCommand(const Invocation &inv) {
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE delete-item CODE"));
    int code = 0;
    auto reg = registers(inv, &code);
    if (!reg)
        return code;
    // Whether the item is still in use is decided inside remove. Any refusal ends the command
    // through report().
    return report(reg->items.remove(codeEntry(CodeKind::ItemCode, inv.args[0])));
}

// Each Registrar pairs a command word with its usage line, its one-line description and its
// handler.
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
// The registrar line says deleting an item also deletes its prices.
const Registrar deleteItemReg{{QStringLiteral("delete-item"), QStringLiteral("delete-item CODE"),
                               QStringLiteral("deletes an item that no document line names, "
                                              "with its prices"),
                               deleteItemCommand}};

} // namespace

} // namespace lumo::cli
