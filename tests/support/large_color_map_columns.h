#pragma once

#include <vector>

// SQL that gives a fresh results database's colour maps a column they do not
// use, holding large values: 1,000 rows whose virtual column makes 20 MB when
// read, and 40 rows of 10 MB stored blobs.
inline const std::vector<const char*> kLoadingMapBesideA20MbVirtualColumn = {
    "DROP TABLE LoadingColorMap",
    "CREATE TABLE LoadingColorMap (Percent REAL, RED INT, GREEN INT, BLUE INT, "
    "junk BLOB GENERATED ALWAYS AS (zeroblob(20000000)) VIRTUAL)",
    "INSERT INTO LoadingColorMap (Percent, RED, GREEN, BLUE) WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL "
    "SELECT x + 1 FROM r WHERE x < 1000) SELECT x, 0, 0, 0 FROM r"};

inline const std::vector<const char*> kNominalMapBeside10MbBlobs = {
    "ALTER TABLE NomVoltageColorMap ADD COLUMN junk BLOB", "DELETE FROM NomVoltageColorMap",
    "INSERT INTO NomVoltageColorMap (VLimit, RED, GREEN, BLUE, junk) WITH RECURSIVE r(x) AS (SELECT 1 "
    "UNION ALL SELECT x + 1 FROM r WHERE x < 40) SELECT x, 0, 0, 0, zeroblob(10000000) FROM r"};
