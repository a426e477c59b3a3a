-- Scratch database of the ledger, cash management and deposit lists (dummy2.mdb)

-- Individual ledger lines
CREATE TABLE dailyrep (
    names       TEXT COLLATE NOCASE,
    address     TEXT COLLATE NOCASE,
    dates       DATE,
    times       TEXT COLLATE NOCASE,
    controlno   TEXT COLLATE NOCASE,
    amount1     REAL,
    amount2     REAL,
    amount3     REAL,
    amount4     REAL,
    months      INTEGER
);

-- Cash management: report lines, and the collection and deposit entries they sum
CREATE TABLE manage (
    dates       DATE,
    cash        REAL,
    checks      REAL,
    amamount    REAL,
    ambank      TEXT COLLATE NOCASE,
    pmamount    REAL,
    pmbank      TEXT COLLATE NOCASE,
    ranger      TEXT COLLATE NOCASE
);

CREATE TABLE manage2 (
    dates       DATE,
    cash        REAL,
    checks      REAL,
    amamount    REAL,
    ambank      TEXT COLLATE NOCASE,
    pmamount    REAL,
    pmbank      TEXT COLLATE NOCASE,
    ranger      TEXT COLLATE NOCASE
);
CREATE INDEX ix_manage2_dates ON manage2 (dates);

-- Deposits of the month and time of day on screen
CREATE TABLE deptemp (
    dayz        INTEGER,
    bank        TEXT COLLATE NOCASE,
    amount      REAL
);
