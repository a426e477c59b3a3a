/*
 * Holds the fixed word lists and catalogue tables that the sample data is drawn from. Each
 * accessor builds its list once, as a function-local static on the first call, and returns a const
 * reference that stays valid until the program exits, so callers can keep it without copying. The
 * lists never change at run time, so the order and repeats inside each one are part of the seeded
 * output: reordering, adding or removing an entry changes which value a given index selects.
 */
#include "tools/sample_names.h"

namespace lumo::sample {

const QStringList &lastNames() {
    // C++ runs this initialisation exactly once, even when several threads make the first call
    // together. Multi-word names such as DELA CRUZ or DEL ROSARIO are single entries, so a chosen
    // last name may contain spaces.
    static const QStringList names = {
        "DELA CRUZ", "SANTOS",   "REYES",       "GARCIA",     "MENDOZA",  "TORRES",    "TOMAS",
        "ANDRADA",   "CASTILLO", "FLORES",      "VILLANUEVA", "RAMOS",    "CASTRO",    "RIVERA",
        "AQUINO",    "NAVARRO",  "SALAZAR",     "MERCADO",    "AGUILAR",  "PASCUAL",   "SORIANO",
        "GONZALES",  "LOPEZ",    "BAUTISTA",    "FERNANDEZ",  "DE LEON",  "MANALO",    "PANGANIBAN",
        "DIZON",     "MACARAEG", "LIM",         "TAN",        "GO",       "CO",        "UY",
        "SY",        "CRUZ",     "DEL ROSARIO", "SAN JUAN",   "VALDEZ",   "GUTIERREZ", "OCAMPO",
        "ROXAS",     "LAUREL",   "ESTRADA",     "MAGSAYSAY",  "QUIRINO",  "ABAD",      "BERNARDO",
        "CABRERA",   "DOMINGO",  "ESPIRITU",    "FAJARDO",    "GALANG",   "HERNANDEZ", "IGNACIO",
        "JAVIER",    "LACSON",   "MALLARI",     "NUNEZ",      "OLIVEROS", "PADILLA",   "QUINTO",
        "ROBLES",    "SAMSON",   "TOLENTINO",   "UMALI",      "VELASCO",  "YAP",       "ZAMORA",
        "D`SOUZA",   "O`NEAL",   "MARTINEZ",    "ROMERO",     "SALVADOR", "TRINIDAD",  "VERGARA",
        "ALCANTARA", "BELTRAN",  "CORPUZ",      "DAVID",      "ENRIQUEZ", "FRANCISCO", "GATCHALIAN",
    };
    return names;
}

const QStringList &femaleNames() {
    // MARY JANE here and JOHN PAUL in maleNames are each one entry with a space inside, not two
    // names.
    static const QStringList names = {
        "MARIA",    "ANA",      "ROSA",     "LUZVIMINDA", "CORAZON",  "TERESITA", "JOCELYN",
        "MARICEL",  "JENNIFER", "KRISTINE", "MARY JANE",  "GRACE",    "JOY",      "LIZA",
        "CHERRY",   "AILEEN",   "ROWENA",   "MYLENE",     "ELENA",    "CARMELA",  "PATRICIA",
        "ANGELICA", "REGINA",   "SHEILA",   "DIANA",      "MARILOU",  "NORMA",    "LOURDES",
        "EDNA",     "VILMA",    "MAE",      "APRIL",      "CRISTINA", "JOANNA",   "KATHLEEN",
        "LEAH",     "MICHELLE", "NINA",     "PAULINE",    "RACHEL",   "SARAH",    "TRICIA",
    };
    return names;
}

const QStringList &maleNames() {
    static const QStringList names = {
        "JUAN",  "JOSE",      "PEDRO",   "ANTONIO", "RICARDO",   "EDUARDO", "ROBERTO",
        "MARK",  "JOHN PAUL", "RAMON",   "ERNESTO", "MANUEL",    "DANILO",  "ROMEO",
        "ARNEL", "RONALDO",   "VICENTE", "ALBERTO", "FERDINAND", "NOEL",    "RODEL",
    };
    return names;
}

const QStringList &streets() {
    static const QStringList names = {
        "RIZAL ST.",      "MABINI ST.",      "BONIFACIO AVE.", "LUNA ST.",      "MAGALLANES ST.",
        "BURGOS ST.",     "DEL PILAR ST.",   "QUEZON AVE.",    "AGUINALDO ST.", "JACINTO ST.",
        "PALMA ST.",      "GOMEZ ST.",       "ZAMORA ST.",     "SILANG ST.",    "LAPU-LAPU ST.",
        "SAMPAGUITA ST.", "ILANG-ILANG ST.", "NARRA ST.",      "MOLAVE ST.",    "ACACIA ST.",
    };
    return names;
}

const QStringList &towns() {
    // The list has 50 entries and ROSARIO appears twice, so an index drawn evenly over the list
    // lands on it twice as often as on any other town.
    static const QStringList names = {
        "SAN PABLO CITY", "CALAMBA",       "SANTA ROSA", "BINAN",    "CABUYAO",
        "LOS BANOS",      "BAY",           "CALAUAN",    "ALAMINOS", "NAGCARLAN",
        "LILIW",          "STA. CRUZ",     "PAGSANJAN",  "LUMBAN",   "PILA",
        "VICTORIA",       "TIAONG",        "CANDELARIA", "SARIAYA",  "LUCENA CITY",
        "TAYABAS",        "LIPA CITY",     "SAN JOSE",   "TANAUAN",  "STO. TOMAS",
        "MALVAR",         "BATANGAS CITY", "ROSARIO",    "IBAAN",    "LEMERY",
        "DASMARINAS",     "IMUS",          "BACOOR",     "SILANG",   "TAGAYTAY CITY",
        "GENERAL TRIAS",  "TANZA",         "ROSARIO",    "NAIC",     "INDANG",
        "ANTIPOLO",       "CAINTA",        "TAYTAY",     "ANGONO",   "BINANGONAN",
        "TERESA",         "MORONG",        "TANAY",      "PILILLA",  "JALAJALA",
    };
    return names;
}

const QStringList &provinces() {
    static const QStringList names = {"LAGUNA", "QUEZON", "BATANGAS", "CAVITE", "RIZAL"};
    return names;
}

const QStringList &banks() {
    static const QStringList names = {"BDO", "BPI", "METROBANK", "LANDBANK", "PNB"};
    return names;
}

const std::vector<ProductLine> &productLines() {
    // Twelve lines coded 01 to 12; the codes are text, so the leading zero stays part of each
    // code.
    static const std::vector<ProductLine> lines = {
        {"01", "BRIGHTLOOM"},  {"02", "DUVEVIVIR"},    {"03", "PURE PETAL"},  {"04", "SILK & DEW"},
        {"05", "AMBER GLOW"},  {"06", "MORNING MIST"}, {"07", "VELVET ROSE"}, {"08", "CITRUS LEAF"},
        {"09", "OCEAN PEARL"}, {"10", "GOLDEN HOUR"},  {"11", "LUMO BASICS"}, {"12", "LUMO HOMME"},
    };
    return lines;
}

const std::vector<ProductType> &productTypes() {
    // Each entry gives code, name, item nouns, weight, then minimum and maximum price. The weights
    // add up to 97: COSMETICS at 30 carries close to a third of the total, while SUN CARE, ORAL
    // CARE, BAGS, JEWELRY and PROMO & FREEBIES at 2 get about a fiftieth each. The codes are not
    // in numeric order (02 comes before 01, and 00 is last), so anything chosen by position
    // follows this listing and not the codes. EAU DE TOILETTE is a noun of both fragrance types.
    static const std::vector<ProductType> types = {
        {"02",
         "COSMETICS",
         {"LIPSTICK", "LIP GLOSS", "FOUNDATION", "FACE POWDER", "BLUSH-ON", "EYESHADOW", "MASCARA",
          "EYELINER", "CONCEALER", "BB CREAM"},
         30,
         89.0,
         899.0},
        {"01",
         "SKIN CARE",
         {"FACIAL WASH", "TONER", "MOISTURIZER", "NIGHT CREAM", "SERUM", "EYE CREAM",
          "FACIAL MASK"},
         12,
         120.0,
         1500.0},
        {"03", "HAIR CARE", {"SHAMPOO", "CONDITIONER", "HAIR OIL", "HAIR SPRAY"}, 6, 75.0, 450.0},
        {"04", "BATH & BODY", {"BODY LOTION", "SHOWER GEL", "BODY SCRUB", "SOAP"}, 6, 45.0, 399.0},
        {"05", "NAIL CARE", {"NAIL POLISH", "NAIL REMOVER", "CUTICLE OIL"}, 3, 35.0, 150.0},
        {"12", "SUN CARE", {"SUNBLOCK", "AFTER-SUN GEL"}, 2, 180.0, 520.0},
        {"40",
         "FRAGRANCE - WOMEN",
         {"EAU DE PARFUM", "EAU DE TOILETTE", "BODY MIST"},
         7,
         250.0,
         2800.0},
        {"41", "FRAGRANCE - MEN", {"EAU DE TOILETTE", "AFTERSHAVE", "COLOGNE"}, 4, 250.0, 2500.0},
        {"45", "COLOGNE", {"BABY COLOGNE", "SPLASH COLOGNE"}, 3, 60.0, 300.0},
        {"60", "PERSONAL CARE", {"DEODORANT", "FEMININE WASH", "ROLL-ON"}, 5, 55.0, 260.0},
        {"61", "ORAL CARE", {"TOOTHPASTE", "MOUTHWASH"}, 2, 45.0, 180.0},
        {"70", "WELLNESS", {"FOOD SUPPLEMENT", "HERBAL TEA", "SLIMMING COFFEE"}, 4, 150.0, 1200.0},
        {"81", "ACCESSORIES", {"MAKE-UP BRUSH", "POUCH", "MIRROR", "SPONGE"}, 4, 35.0, 650.0},
        {"85", "BAGS", {"TOTE BAG", "SLING BAG", "WALLET"}, 2, 250.0, 1800.0},
        {"90", "JEWELRY", {"EARRINGS", "BRACELET", "NECKLACE"}, 2, 150.0, 1500.0},
        {"80", "SALES AIDS", {"CATALOGUE", "ORDER FORM PAD", "SAMPLE KIT"}, 3, 10.0, 120.0},
        {"00", "PROMO & FREEBIES", {"TESTER", "GIFT BOX", "SACHET"}, 2, 5.0, 60.0},
    };
    return types;
}

const QStringList &variants() {
    // Twenty-four variant words, all single words.
    static const QStringList names = {
        "ROSE", "CORAL",   "NUDE",  "RUBY",    "MOCHA", "IVORY",   "PEACH",   "BERRY",
        "PLUM", "CLASSIC", "FRESH", "SENSUAL", "ALOE",  "VANILLA", "JASMINE", "LAVENDER",
        "MINT", "CHERRY",  "MATTE", "SHEER",   "SATIN", "GOLD",    "SILVER",  "BLUSH",
    };
    return names;
}

const QStringList &sizes() {
    // Two of the twelve entries are empty, so an index drawn evenly over the list lands on an
    // empty entry one time in six.
    static const QStringList names = {"",      "",         "5G",     "10G",
                                      "30ML",  "50ML",     "100ML",  "150ML",
                                      "200ML", "SET OF 3", "REFILL", "TRAVEL SIZE"};
    return names;
}

} // namespace lumo::sample
