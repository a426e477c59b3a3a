-- Companion file of a year (TEMP.mdb)

-- Opening-balance adjustments of the individual ledger
CREATE TABLE begbal (
    paycode     TEXT COLLATE NOCASE,
    amount      REAL,
    amount2     REAL
);
CREATE INDEX ix_begbal_paycode ON begbal (paycode);

-- Barcode print lists; unrelated to the yearly tables of the same names
CREATE TABLE items (
    codes       TEXT COLLATE NOCASE,
    descs       TEXT COLLATE NOCASE
);

CREATE TABLE members (
    codes       TEXT COLLATE NOCASE,
    descs       TEXT COLLATE NOCASE
);

CREATE TABLE users (
    codes       TEXT COLLATE NOCASE,
    descs       TEXT COLLATE NOCASE
);
