-- Yearly database (KESO.mdb). Entry screens save field n into column n,
-- so the column order of every table below is significant.

-- Members and areas
CREATE TABLE members (
    idno        TEXT COLLATE NOCASE,
    lastname    TEXT COLLATE NOCASE,
    firstname   TEXT COLLATE NOCASE,
    middlename  TEXT COLLATE NOCASE,
    address     TEXT COLLATE NOCASE,
    telno       TEXT COLLATE NOCASE,
    sex         TEXT COLLATE NOCASE,
    statcode    TEXT COLLATE NOCASE,
    statdesc    TEXT COLLATE NOCASE,
    datereg     DATE,
    actives     TEXT COLLATE NOCASE,
    credits     REAL
);
CREATE INDEX ix_members_idno ON members (idno);

CREATE TABLE uplines (
    idno        TEXT COLLATE NOCASE,
    idno2       TEXT COLLATE NOCASE,
    lastname    TEXT COLLATE NOCASE,
    firstname   TEXT COLLATE NOCASE,
    middlename  TEXT COLLATE NOCASE,
    statdesc    TEXT COLLATE NOCASE
);
CREATE INDEX ix_uplines_idno ON uplines (idno);
CREATE INDEX ix_uplines_idno2 ON uplines (idno2);

CREATE TABLE dummy (
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE
);
CREATE INDEX ix_dummy_areacode ON dummy (areacode);
CREATE INDEX ix_dummy_fdcode ON dummy (fdcode);

CREATE TABLE area (
    codes        TEXT COLLATE NOCASE,
    Description  TEXT COLLATE NOCASE,
    description2 TEXT COLLATE NOCASE
);
CREATE INDEX ix_area_codes ON area (codes);

CREATE TABLE setuptra (
    tralow      REAL,
    trahigh     REAL,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE
);
CREATE INDEX ix_setuptra_areacode ON setuptra (areacode);

-- Item library
CREATE TABLE items (
    itemcode    TEXT COLLATE NOCASE,
    itemname    TEXT COLLATE NOCASE,
    desccode    TEXT COLLATE NOCASE,
    itemdesc    TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    itemtype    TEXT COLLATE NOCASE
);
CREATE INDEX ix_items_itemcode ON items (itemcode);
CREATE INDEX ix_items_desccode ON items (desccode);
CREATE INDEX ix_items_typecode ON items (typecode);

CREATE TABLE itemprices (
    itemcode    TEXT COLLATE NOCASE,
    pricecode   TEXT COLLATE NOCASE,
    pricedesc   TEXT COLLATE NOCASE,
    date1       DATE,
    date2       DATE,
    price       REAL
);
CREATE INDEX ix_itemprices_itemcode_pricecode ON itemprices (itemcode, pricecode);

CREATE TABLE descz (
    desccode    TEXT COLLATE NOCASE,
    descdesc    TEXT COLLATE NOCASE
);
CREATE INDEX ix_descz_desccode ON descz (desccode);

CREATE TABLE typez (
    typecode    TEXT COLLATE NOCASE,
    typedesc    TEXT COLLATE NOCASE
);
CREATE INDEX ix_typez_typecode ON typez (typecode);

-- Rate tables: volume-discount tiers, surcharge brackets, due-date schedules
CREATE TABLE discount (
    "min"       REAL,
    "Max"       REAL,
    orders      INTEGER,
    types       TEXT COLLATE NOCASE,
    discount    REAL
);
CREATE INDEX ix_discount_orders ON discount (orders);

CREATE TABLE surcharge (
    minn        REAL,
    maxx        REAL,
    surpercent  REAL
);

CREATE TABLE sched (
    date1       DATE,
    date2       DATE,
    duedate     DATE
);
CREATE INDEX ix_sched_date1 ON sched (date1);

CREATE TABLE sched2 (
    date1       DATE,
    date2       DATE,
    duedate     DATE
);
CREATE INDEX ix_sched2_date1 ON sched2 (date1);

-- Stock document headers
CREATE TABLE dr (
    DRNo        TEXT COLLATE NOCASE,
    sino        TEXT COLLATE NOCASE,
    Dates       DATE,
    ToCode      TEXT COLLATE NOCASE,
    ToDesc      TEXT COLLATE NOCASE,
    FromCode    TEXT COLLATE NOCASE,
    FromDesc    TEXT COLLATE NOCASE,
    reccode     TEXT COLLATE NOCASE,
    recdesc     TEXT COLLATE NOCASE,
    remarks     TEXT COLLATE NOCASE,
    Discount    REAL,
    posted      BOOLEAN DEFAULT 0,
    dateposted  DATE
);
-- A line's header by number, with the outlet that stock on hand tests
CREATE INDEX ix_dr_DRNo ON dr (DRNo, ToCode);
CREATE INDEX ix_dr_Dates ON dr (Dates);
CREATE INDEX ix_dr_ToCode ON dr (ToCode);
CREATE INDEX ix_dr_FromCode ON dr (FromCode);
CREATE INDEX ix_dr_reccode ON dr (reccode);
-- The highest posted month is read before every document save: one look-up in these
CREATE INDEX ix_dr_postedmonth ON dr (CAST(strftime('%m', dateposted) AS INTEGER)) WHERE posted = 1;

CREATE TABLE str (
    STRNo       TEXT COLLATE NOCASE,
    sino        TEXT COLLATE NOCASE,
    Dates       DATE,
    ToCode      TEXT COLLATE NOCASE,
    ToDesc      TEXT COLLATE NOCASE,
    FromCode    TEXT COLLATE NOCASE,
    FromDesc    TEXT COLLATE NOCASE,
    reccode     TEXT COLLATE NOCASE,
    recdesc     TEXT COLLATE NOCASE,
    remarks     TEXT COLLATE NOCASE,
    Discount    REAL,
    posted      BOOLEAN DEFAULT 0,
    dateposted  DATE
);
-- A line's header by number, with the outlets that stock on hand tests
CREATE INDEX ix_str_STRNo ON str (STRNo, ToCode, FromCode);
CREATE INDEX ix_str_Dates ON str (Dates);
CREATE INDEX ix_str_ToCode ON str (ToCode);
CREATE INDEX ix_str_FromCode ON str (FromCode);
CREATE INDEX ix_str_reccode ON str (reccode);
CREATE INDEX ix_str_postedmonth ON str (CAST(strftime('%m', dateposted) AS INTEGER)) WHERE posted = 1;

-- Replacements: FromCode/FromDesc hold the dealer, not an area
CREATE TABLE rep (
    drno        TEXT COLLATE NOCASE,
    sino        TEXT COLLATE NOCASE,
    Dates       DATE,
    ToCode      TEXT COLLATE NOCASE,
    ToDesc      TEXT COLLATE NOCASE,
    FromCode    TEXT COLLATE NOCASE,
    FromDesc    TEXT COLLATE NOCASE,
    reccode     TEXT COLLATE NOCASE,
    recdesc     TEXT COLLATE NOCASE,
    remarks     TEXT COLLATE NOCASE,
    Discount    REAL,
    posted      BOOLEAN DEFAULT 0,
    dateposted  DATE
);
-- A line's header by number, with the outlet that stock on hand tests
CREATE INDEX ix_rep_drno ON rep (drno, ToCode);
CREATE INDEX ix_rep_Dates ON rep (Dates);
CREATE INDEX ix_rep_ToCode ON rep (ToCode);
CREATE INDEX ix_rep_FromCode ON rep (FromCode);
CREATE INDEX ix_rep_reccode ON rep (reccode);
CREATE INDEX ix_rep_postedmonth ON rep (CAST(strftime('%m', dateposted) AS INTEGER)) WHERE posted = 1;

-- Document lines; the item panel writes the first ten columns by position
CREATE TABLE drdetails (
    ItemCode    TEXT COLLATE NOCASE,
    ItemDesc    TEXT COLLATE NOCASE,
    PriceCode   TEXT COLLATE NOCASE,
    Price       REAL,
    PriceDesc   TEXT COLLATE NOCASE,
    QTY         REAL,
    GrossAmount REAL,
    Discount    REAL,
    NetAmount   REAL,
    DRNo        TEXT COLLATE NOCASE,
    Posted      BOOLEAN DEFAULT 0
);
CREATE INDEX ix_drdetails_DRNo ON drdetails (DRNo);
-- Stock on hand walks one item's lines: item, document number and quantity in the index
CREATE INDEX ix_drdetails_ItemCode ON drdetails (ItemCode, DRNo, QTY);

CREATE TABLE strdetails (
    ItemCode    TEXT COLLATE NOCASE,
    ItemDesc    TEXT COLLATE NOCASE,
    PriceCode   TEXT COLLATE NOCASE,
    Price       REAL,
    PriceDesc   TEXT COLLATE NOCASE,
    QTY         REAL,
    GrossAmount REAL,
    Discount    REAL,
    NetAmount   REAL,
    STRNo       TEXT COLLATE NOCASE,
    Posted      BOOLEAN DEFAULT 0
);
CREATE INDEX ix_strdetails_STRNo ON strdetails (STRNo);
-- Stock on hand walks one item's lines: item, document number and quantity in the index
CREATE INDEX ix_strdetails_ItemCode ON strdetails (ItemCode, STRNo, QTY);

CREATE TABLE repdetails (
    ItemCode    TEXT COLLATE NOCASE,
    ItemDesc    TEXT COLLATE NOCASE,
    PriceCode   TEXT COLLATE NOCASE,
    Price       REAL,
    PriceDesc   TEXT COLLATE NOCASE,
    QTY         REAL,
    GrossAmount REAL,
    Discount    REAL,
    NetAmount   REAL,
    drno        TEXT COLLATE NOCASE,
    Posted      BOOLEAN DEFAULT 0
);
CREATE INDEX ix_repdetails_drno ON repdetails (drno);
-- Stock on hand walks one item's lines: item, document number and quantity in the index
CREATE INDEX ix_repdetails_ItemCode ON repdetails (ItemCode, drno, QTY);

CREATE TABLE tradetails (
    ItemCode    TEXT COLLATE NOCASE,
    ItemDesc    TEXT COLLATE NOCASE,
    PriceCode   TEXT COLLATE NOCASE,
    Price       REAL,
    PriceDesc   TEXT COLLATE NOCASE,
    QTY         REAL,
    GrossAmount REAL,
    Discount    REAL,
    NetAmount   REAL,
    TRANo       TEXT COLLATE NOCASE,
    Posted      BOOLEAN DEFAULT 0
);
CREATE INDEX ix_tradetails_TRANo ON tradetails (TRANo);
-- Stock on hand walks one item's lines: item, document number and quantity in the index
CREATE INDEX ix_tradetails_ItemCode ON tradetails (ItemCode, TRANo, QTY);

-- T.R.A.s: the first sixteen columns are the header fields of the entry screen
CREATE TABLE tra (
    TRANo       TEXT COLLATE NOCASE,
    Dates       DATE,
    outcode     TEXT COLLATE NOCASE,
    outdesc     TEXT COLLATE NOCASE,
    NameCode    TEXT COLLATE NOCASE,
    namedesc    TEXT COLLATE NOCASE,
    nameadd     TEXT COLLATE NOCASE,
    reccode     TEXT COLLATE NOCASE,
    recdesc     TEXT COLLATE NOCASE,
    statcode    TEXT COLLATE NOCASE,
    tratype     TEXT COLLATE NOCASE,
    UpCode      TEXT COLLATE NOCASE,
    UpDesc      TEXT COLLATE NOCASE,
    discount    REAL DEFAULT 0,
    discount2   REAL DEFAULT 1,
    discount3   REAL DEFAULT 0,
    times       TEXT COLLATE NOCASE,
    posted      BOOLEAN DEFAULT 0,
    dateposted  DATE,
    duedate     DATE,
    nets        REAL,
    prompt      REAL
);
-- A line's header by number, with the outlet and date that stock on hand tests
CREATE INDEX ix_tra_TRANo ON tra (TRANo, outcode, Dates);
CREATE INDEX ix_tra_Dates ON tra (Dates);
CREATE INDEX ix_tra_outcode ON tra (outcode);
-- tratype has four values: kept behind NameCode so that it never outranks the cash-number index
CREATE INDEX ix_tra_NameCode_tratype ON tra (NameCode, tratype);
CREATE INDEX ix_tra_duedate ON tra (duedate);
CREATE INDEX ix_tra_reccode ON tra (reccode);
CREATE INDEX ix_tra_UpCode ON tra (UpCode);
CREATE INDEX ix_tra_postedmonth ON tra (CAST(strftime('%m', dateposted) AS INTEGER)) WHERE posted = 1;
-- Next T.R.A. and cash-receipt numbers read the top of these expressions
CREATE INDEX ix_tra_trano_num ON tra (CAST(substr(TRANo, -6) AS INTEGER));
CREATE INDEX ix_tra_cashno_num ON tra (CAST(substr(nameadd, -8) AS INTEGER)) WHERE tratype='CSH';

-- Official receipts; the payments window writes by name, the register shows the first fourteen
CREATE TABLE ofr (
    ORNo        TEXT COLLATE NOCASE,
    Dates       DATE,
    times       TEXT COLLATE NOCASE,
    tradesc     TEXT COLLATE NOCASE DEFAULT 'O.T.C.',
    paycode     TEXT COLLATE NOCASE,
    paydesc     TEXT COLLATE NOCASE,
    amount      REAL,
    surcharge   REAL,
    reccode     TEXT COLLATE NOCASE,
    recdesc     TEXT COLLATE NOCASE,
    remarks     TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE DEFAULT 'NONE',
    areadesc    TEXT COLLATE NOCASE DEFAULT 'UNKNOWN',
    charpay     TEXT COLLATE NOCASE,
    tracode     TEXT COLLATE NOCASE,
    duedate     DATE,
    promptz     REAL,
    posted      BOOLEAN DEFAULT 0,
    dateposted  DATE
);
CREATE INDEX ix_ofr_ORNo ON ofr (ORNo);
CREATE INDEX ix_ofr_Dates ON ofr (Dates);
CREATE INDEX ix_ofr_paycode ON ofr (paycode);
CREATE INDEX ix_ofr_reccode ON ofr (reccode);
CREATE INDEX ix_ofr_duedate ON ofr (duedate);
CREATE INDEX ix_ofr_areacode ON ofr (areacode);
CREATE INDEX ix_ofr_postedmonth ON ofr (CAST(strftime('%m', dateposted) AS INTEGER)) WHERE posted = 1;
CREATE INDEX ix_ofr_orno_num ON ofr (CAST(substr(ORNo, -8) AS INTEGER));

CREATE TABLE rebates (
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    statcode    TEXT COLLATE NOCASE,
    netamount   REAL,
    discount    REAL,
    discount2   REAL,
    discount3   REAL,
    discamount  REAL,
    Monthz      INTEGER,
    posted      BOOLEAN DEFAULT 0
);
CREATE INDEX ix_rebates_typecode ON rebates (typecode);
CREATE INDEX ix_rebates_areacode ON rebates (areacode);
CREATE INDEX ix_rebates_fdcode ON rebates (fdcode);
CREATE INDEX ix_rebates_Monthz ON rebates (Monthz);

-- A deposit row sets exactly one of the morning and afternoon amounts
CREATE TABLE deposits (
    dates       DATE,
    bank        TEXT COLLATE NOCASE,
    amamount    REAL,
    pmamount    REAL
);
CREATE INDEX ix_deposits_dates ON deposits (dates);

-- Report work tables, emptied and refilled by their builders
CREATE TABLE otc (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRANo       TEXT COLLATE NOCASE,
    discamount  REAL,
    payment     REAL,
    surcharge   REAL
);
CREATE INDEX ix_otc_fdcode ON otc (fdcode);
CREATE INDEX ix_otc_typecode ON otc (typecode);
CREATE INDEX ix_otc_areacode ON otc (areacode);

CREATE TABLE otc2 (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRANo       TEXT COLLATE NOCASE,
    discamount  REAL,
    payment     REAL,
    surcharge   REAL
);

CREATE TABLE iou (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRASiNo     TEXT COLLATE NOCASE,
    sino        TEXT COLLATE NOCASE,
    netamount   REAL,
    discount    REAL,
    discount2   REAL,
    discount3   REAL,
    discamount  REAL,
    netamount2  REAL,
    discount22  REAL,
    discamount2 REAL
);

CREATE TABLE iou2 (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRASiNo     TEXT COLLATE NOCASE,
    sino        TEXT COLLATE NOCASE,
    netamount   REAL,
    discount    REAL,
    discount2   REAL,
    discount3   REAL,
    discamount  REAL,
    netamount2  REAL,
    discount22  REAL,
    discamount2 REAL
);

CREATE TABLE cash (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRANo       TEXT COLLATE NOCASE,
    netamount   REAL,
    discount    REAL,
    discount2   REAL,
    discount3   REAL,
    discamount  REAL
);

CREATE TABLE cash2 (
    fdcode      TEXT COLLATE NOCASE,
    fdname      TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    TypeName    TEXT COLLATE NOCASE,
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    Dates       DATE,
    TRANo       TEXT COLLATE NOCASE,
    netamount   REAL,
    discount    REAL,
    discount2   REAL,
    discount3   REAL,
    discamount  REAL
);

-- A quantity a row does not set must read 0, not empty
CREATE TABLE inventory (
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    itemcode    TEXT COLLATE NOCASE,
    itemdesc    TEXT COLLATE NOCASE,
    desccode    TEXT COLLATE NOCASE,
    descdesc    TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    typetype    TEXT COLLATE NOCASE,
    drqty       REAL DEFAULT 0,
    repqty      REAL DEFAULT 0,
    strdrqty    REAL DEFAULT 0,
    strtraqty   REAL DEFAULT 0,
    traqty      REAL DEFAULT 0,
    begbal      REAL DEFAULT 0
);

CREATE TABLE inventory2 (
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    itemcode    TEXT COLLATE NOCASE,
    itemdesc    TEXT COLLATE NOCASE,
    desccode    TEXT COLLATE NOCASE,
    descdesc    TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    typetype    TEXT COLLATE NOCASE,
    drqty       REAL DEFAULT 0,
    repqty      REAL DEFAULT 0,
    strdrqty    REAL DEFAULT 0,
    strtraqty   REAL DEFAULT 0,
    traqty      REAL DEFAULT 0,
    begbal      REAL DEFAULT 0
);

CREATE TABLE tracer (
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    itemcode    TEXT COLLATE NOCASE,
    itemdesc    TEXT COLLATE NOCASE,
    desccode    TEXT COLLATE NOCASE,
    descdesc    TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    typetype    TEXT COLLATE NOCASE,
    drqty       REAL DEFAULT 0,
    repqty      REAL DEFAULT 0,
    strdrqty    REAL DEFAULT 0,
    strtraqty   REAL DEFAULT 0,
    traqty      REAL DEFAULT 0,
    begbal      REAL DEFAULT 0,
    Dates       DATE,
    DocNo       TEXT COLLATE NOCASE,
    outcode     TEXT COLLATE NOCASE
);

CREATE TABLE tracer2 (
    areacode    TEXT COLLATE NOCASE,
    areadesc    TEXT COLLATE NOCASE,
    itemcode    TEXT COLLATE NOCASE,
    itemdesc    TEXT COLLATE NOCASE,
    desccode    TEXT COLLATE NOCASE,
    descdesc    TEXT COLLATE NOCASE,
    typecode    TEXT COLLATE NOCASE,
    typetype    TEXT COLLATE NOCASE,
    drqty       REAL DEFAULT 0,
    repqty      REAL DEFAULT 0,
    strdrqty    REAL DEFAULT 0,
    strtraqty   REAL DEFAULT 0,
    traqty      REAL DEFAULT 0,
    begbal      REAL DEFAULT 0,
    Dates       DATE,
    DocNo       TEXT COLLATE NOCASE,
    outcode     TEXT COLLATE NOCASE
);

-- Who is building the shared work tables above (one builder at a time across workstations)
CREATE TABLE worktablelock (
    token       TEXT,
    username    TEXT COLLATE NOCASE,
    workstation TEXT COLLATE NOCASE,
    pid         INTEGER,
    started     TEXT,
    heartbeat   TEXT
);
