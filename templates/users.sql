-- Users file (WIN98NEW.DLL)
CREATE TABLE Logger (
    Username    TEXT COLLATE NOCASE,
    RealName    TEXT COLLATE NOCASE,
    Password    TEXT COLLATE NOCASE,
    Levels      INTEGER,
    NameCode    TEXT COLLATE NOCASE,
    lastaccess  DATE
);
CREATE INDEX ix_Logger_Username ON Logger (Username);
