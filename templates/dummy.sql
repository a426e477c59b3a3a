-- Scratch database of statements, receipts and the payment journal (dummy.mdb).
-- Every table holds one document or one member at a time.

-- Statement header
CREATE TABLE TRA1 (
    FID         INTEGER,
    FDName      TEXT COLLATE NOCASE,
    Address     TEXT COLLATE NOCASE,
    FDNumber    TEXT COLLATE NOCASE,
    Location    TEXT COLLATE NOCASE,
    TRANo       TEXT COLLATE NOCASE,
    Dates       DATE,
    Times       TEXT COLLATE NOCASE
);

-- Statement item lines
CREATE TABLE TRA2 (
    FID         INTEGER,
    Pages       INTEGER,
    FSCode      TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Types       TEXT COLLATE NOCASE,
    QTY         REAL,
    Price       REAL,
    Amount      REAL,
    Discount    REAL,
    Net         REAL
);

-- Discount standing per product group; discount stays empty when no tier applies
CREATE TABLE TRA3 (
    FID         INTEGER,
    orders      INTEGER,
    types       TEXT COLLATE NOCASE,
    ctddps      REAL,
    ytddps      REAL,
    discount    REAL,
    invoice     REAL
);

-- Statement totals and the first seven unpaid due dates; ycl stays empty for an unknown member
CREATE TABLE TRA4 (
    fid         INTEGER,
    ycl         REAL,
    total       REAL,
    discount    REAL,
    invoiceamt  REAL,
    pab         REAL,
    ati         REAL,
    cab         REAL,
    aclao       REAL,
    sop1        DATE,
    sop2        DATE,
    sop3        DATE,
    sop4        DATE,
    sop5        DATE,
    sop6        DATE,
    sop7        DATE,
    sop11       REAL,
    sop12       REAL,
    sop13       REAL,
    sop14       REAL,
    sop15       REAL,
    sop16       REAL,
    sop17       REAL,
    pd1         REAL,
    pd2         REAL,
    pd3         REAL,
    pd4         REAL,
    pd5         REAL,
    pd6         REAL,
    pd7         REAL
);

-- Receipt block: one printed line per form/cop/aop group
CREATE TABLE TRA5 (
    FID         INTEGER,
    ReceiptNo   TEXT COLLATE NOCASE,
    AmtPaid     REAL,
    Cashier     TEXT COLLATE NOCASE,
    form1       TEXT COLLATE NOCASE,
    amount1     REAL,
    cop1        TEXT COLLATE NOCASE,
    aop1        TEXT COLLATE NOCASE,
    aopamt1     REAL,
    form2       TEXT COLLATE NOCASE,
    cop2        TEXT COLLATE NOCASE,
    copamt2     REAL,
    aop2        TEXT COLLATE NOCASE,
    aopamt2     REAL,
    form3       TEXT COLLATE NOCASE,
    cop3        TEXT COLLATE NOCASE,
    copamt3     REAL,
    aop3        TEXT COLLATE NOCASE,
    aopamt3     REAL,
    form4       TEXT COLLATE NOCASE,
    cop4        TEXT COLLATE NOCASE,
    aop4        TEXT COLLATE NOCASE
);

-- Volume discounts already given, by month
CREATE TABLE PROMPT (
    months      INTEGER,
    prompts     REAL
);
CREATE INDEX ix_PROMPT_months ON PROMPT (months);

-- Payment journal. Rows are inserted with months, duedate and credits only;
-- payment and promptdisc must then read 0 for the balance sums to count them.
CREATE TABLE journal (
    months      INTEGER,
    duedate     DATE,
    credits     REAL,
    payment     REAL DEFAULT 0,
    promptdisc  REAL DEFAULT 0,
    paid        BOOLEAN DEFAULT 0
);
CREATE INDEX ix_journal_duedate ON journal (duedate);
CREATE INDEX ix_journal_months ON journal (months);

CREATE TABLE journal2 (
    dates       DATE,
    duedate     DATE,
    credits     REAL
);

CREATE TABLE journaltemp (
    months      INTEGER,
    duedate     DATE,
    credits     REAL
);

CREATE TABLE payjournal (
    months      INTEGER,
    duedate     DATE,
    credits     REAL,
    payment     REAL DEFAULT 0,
    promptdisc  REAL DEFAULT 0,
    paid        BOOLEAN DEFAULT 0
);
CREATE INDEX ix_payjournal_duedate ON payjournal (duedate);
CREATE INDEX ix_payjournal_months ON payjournal (months);

CREATE TABLE payment (
    duedate     DATE,
    payment     REAL
);

CREATE TABLE payment2 (
    duedate     DATE,
    payment     REAL
);
