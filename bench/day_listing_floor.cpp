// The floor of a one-day listing: a process that opens pim.db and runs one
// indexed query (the day's single timed appointments), printing each row.
// Anything a listing does beyond this is the listing's own cost.
//
//   day_listing_floor PIM_DB FROM_TICKS UNTIL_TICKS
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#ifdef DAYBRITE_FLOOR_WITH_CXX_RUNTIME
#include <iostream>
#endif

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: day_listing_floor PIM_DB FROM_TICKS UNTIL_TICKS\n");
        return 2;
    }
#ifdef DAYBRITE_FLOOR_WITH_CXX_RUNTIME
    std::cout.flush();  // links and starts libstdc++, as our programs do
#endif
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        sqlite3_close(db);
        return 1;
    }
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT oid, subject, start, end FROM appointments WHERE is_series = 0 AND "
                                "all_day = 0 AND start >= ?1 AND start < ?2 ORDER BY start",
                                -1, &query, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(query, 1, std::strtoll(argv[2], nullptr, 10));
        sqlite3_bind_int64(query, 2, std::strtoll(argv[3], nullptr, 10));
        while ((rc = sqlite3_step(query)) == SQLITE_ROW)
            std::printf("%lld\t%s\t%lld\t%lld\n", static_cast<long long>(sqlite3_column_int64(query, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                        static_cast<long long>(sqlite3_column_int64(query, 2)),
                        static_cast<long long>(sqlite3_column_int64(query, 3)));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rc == SQLITE_DONE ? 0 : 1;
}
