#pragma once

#include "members/areas.h"
#include "members/secretaries.h"
#include "members/tra_ranges.h"
#include "setup/code_library.h"
#include "setup/item_library.h"

#include <QString>

namespace lumo {

// What the Setup Library's windows reach the working year through: one register per code table.
// The session hands them out; a window never opens the file itself.
struct SetupRegisters {
    // A path is opened by each call; a connection handed in serves every call.
    explicit SetupRegisters(const ConnectionSource &database = {})
        : source(database)
        , areas(database)
        , ranges(database)
        , secretaries(database)
        , items(database)
        , descriptions(CodeTable::Descriptions, database)
        , types(CodeTable::Types, database) {}

    const CodeLibrary &codes(CodeTable table) const {
        return table == CodeTable::Types ? types : descriptions;
    }

    // Where the services and the setup library's panels get their connection; its path is
    // the yearly database the grids read their rows from.
    ConnectionSource source;
    AreaRegister areas;
    TraRangeRegister ranges;
    SecretaryRegister secretaries;
    ItemLibrary items;
    CodeLibrary descriptions;
    CodeLibrary types;
};

} // namespace lumo
