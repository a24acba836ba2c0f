/*
 * Builds the dashboard's JSON from the stored rows, leaving grouping and summing to SQL and the
 * ratios to small helpers. `QueryStats` runs a series of queries over one game and one start time,
 * adds a section for each to a single object, and returns it only if all succeeded.
 * `QueryDocuments` pages through the raw session texts instead. Neither function locks anything or
 * opens a transaction, so the caller must hold the connection for the whole call.
 */
#include "server/store/StatsQueries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::ordered_json;

// Win rate of finished levels, null when none finished (no rate is not a rate of 0).
Json Rate(int64_t won, int64_t lost) {
    return won + lost > 0 ? Json(double(won) / double(won + lost)) : Json(nullptr);
}
// A weight of 0 gives null rather than a division by zero, so "nothing measured" stays distinct
// from a true 0.
Json Ratio(double sum, double weight) { return weight > 0 ? Json(sum / weight) : Json(nullptr); }

}  // namespace

std::string GameNameOf(const std::string& settings) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so ends in the empty name.
    Json record = Json::parse(settings, nullptr, false);
    if (record.is_object() && record.contains("name") && record["name"].is_string()) return record["name"];
    return "";
}

std::string QueryStats(Database& db, const std::string& gameKey, int64_t since, int64_t bucketSeconds,
                       std::string& error) {
    // Shared by all the queries below, so each must have exactly two placeholders, the game key
    // first and the start time second.
    const std::vector<SqlValue> where{gameKey, std::to_string(since)};
    bool failed = false;
    // Keeps the first error only. Later queries still run after a failure, and the flag decides at
    // the end whether the result is used.
    auto run = [&](const std::string& sql) {
        SqlResult r = db.Run(sql, where);
        if (!r.ok && !failed) {
            failed = true;
            error = r.error;
        }
        return r;
    };
    Json out;
    out["game_key"] = gameKey;
    out["backend"] = db.Backend();
    out["since"] = since;
    // At least a minute per bucket. This also keeps 0 and negative sizes out of the division in
    // the SQL below.
    bucketSeconds = std::max<int64_t>(60, bucketSeconds);
    out["bucket_seconds"] = bucketSeconds;

    SqlResult totals = run(
        "SELECT COUNT(*), COUNT(DISTINCT device_key), SUM(level_count), SUM(nb_win), SUM(nb_lose), SUM(playtime_ms),"
        " SUM(ad_impressions), SUM(ad_revenue) FROM sessions WHERE game_key = ? AND received_at >= ?");
    // An aggregate without `GROUP BY` returns one row even when no session matches; its counts are
    // then 0 and its sums null.
    if (totals.ok && !totals.rows.empty()) {
        const SqlRow& t = totals.rows[0];
        const int64_t sessions = AsInt(t[0]);
        out["totals"] = {{"sessions", sessions},
                         {"players", AsInt(t[1])},
                         {"levels_played", AsInt(t[2])},
                         {"levels_won", AsInt(t[3])},
                         {"levels_lost", AsInt(t[4])},
                         {"win_rate", Rate(AsInt(t[3]), AsInt(t[4]))},
                         {"avg_session_ms", Ratio(AsDouble(t[5]), double(sessions))},
                         {"ad_impressions", AsInt(t[6])},
                         {"ad_revenue", AsDouble(t[7])}};
    }

    // The bucket size is an integer formatted here, never caller text.
    const std::string bucket = std::to_string(bucketSeconds);
    // Integer division rounds each time down to the start of its bucket: with 300 seconds, 1000
    // becomes 3 * 300 = 900. Buckets without sessions produce no entry, so a chart has to fill the
    // gaps itself.
    Json series = Json::array();
    for (const SqlRow& row :
         run("SELECT (received_at / " + bucket + ") * " + bucket + " AS t, COUNT(*), COUNT(DISTINCT device_key)"
             " FROM sessions WHERE game_key = ? AND received_at >= ? GROUP BY t ORDER BY t").rows)
        series.push_back({{"t", AsInt(row[0])}, {"sessions", AsInt(row[1])}, {"players", AsInt(row[2])}});
    out["sessions_over_time"] = series;

    // Median of finished levels' times: the middle row, or the mean of the two middle rows.
    SqlResult medians = run(
        "SELECT level, AVG(playtime_ms) FROM (SELECT level, playtime_ms,"
        " ROW_NUMBER() OVER (PARTITION BY level ORDER BY playtime_ms) AS rn, COUNT(*) OVER (PARTITION BY level) AS n"
        " FROM session_levels WHERE game_key = ? AND received_at >= ? AND status <> 'START') ranked"
        " WHERE rn = (n + 1) / 2 OR rn = (n + 2) / 2 GROUP BY level");
    // The two row numbers above rely on integer division. For times 10, 20, 40 and 90, n is 4, so
    // rows 5 / 2 = 2 and 6 / 2 = 3 are averaged to 30; for n = 5 both give row 3. A level with
    // nothing but `START` rows is missing from this map and gets a null median below.
    std::map<int64_t, double> medianOf;
    for (const SqlRow& row : medians.rows) medianOf[AsInt(row[0])] = AsDouble(row[1]);
    Json levels = Json::array();
    for (const SqlRow& row :
         run("SELECT level, COUNT(*), SUM(CASE WHEN status = 'WIN' THEN 1 ELSE 0 END),"
             " SUM(CASE WHEN status = 'LOSE' THEN 1 ELSE 0 END) FROM session_levels"
             " WHERE game_key = ? AND received_at >= ? GROUP BY level ORDER BY level")
             .rows) {
        // `played` counts every row of the level. With 10 played, 6 won and 3 lost, 1 is
        // unfinished, and the win rate is 6 / 9 because the unfinished one is left out.
        const int64_t level = AsInt(row[0]), played = AsInt(row[1]), won = AsInt(row[2]), lost = AsInt(row[3]);
        auto median = medianOf.find(level);
        levels.push_back({{"level", level},
                          {"played", played},
                          {"won", won},
                          {"lost", lost},
                          {"unfinished", played - won - lost},
                          {"win_rate", Rate(won, lost)},
                          {"median_time_ms", median == medianOf.end() ? Json(nullptr) : Json(median->second)}});
    }
    out["levels"] = levels;

    Json variants = Json::array();
    for (const SqlRow& row :
         run("SELECT ab_sample, COUNT(*), COUNT(DISTINCT device_key), AVG(playtime_ms), SUM(nb_win), SUM(nb_lose),"
             " SUM(ad_revenue), SUM(level_count), SUM(ad_impressions) FROM sessions"
             " WHERE game_key = ? AND received_at >= ? GROUP BY ab_sample ORDER BY ab_sample")
             .rows) {
        // A group exists only if it has a session, so this divisor is at least 1.
        const int64_t sessions = AsInt(row[1]);
        variants.push_back({{"sample", row[0].value_or("")},
                            {"sessions", sessions},
                            {"players", AsInt(row[2])},
                            {"avg_session_ms", AsDouble(row[3])},
                            {"levels_won", AsInt(row[4])},
                            {"levels_lost", AsInt(row[5])},
                            {"win_rate", Rate(AsInt(row[4]), AsInt(row[5]))},
                            {"revenue", AsDouble(row[6])},
                            {"revenue_per_session", Ratio(AsDouble(row[6]), double(sessions))},
                            {"levels_per_session", Ratio(AsDouble(row[7]), double(sessions))},
                            {"ad_impressions", AsInt(row[8])}});
    }
    out["ab_variants"] = variants;

    // Limited to the 1000 combinations that earned most, so these rows can add up to less than the
    // ad totals above. The names in the sort order settle ties in revenue.
    Json ads = Json::array();
    for (const SqlRow& row :
         run("SELECT format, network, country, COUNT(*), SUM(revenue) FROM session_ads"
             " WHERE game_key = ? AND received_at >= ? GROUP BY format, network, country"
             " ORDER BY SUM(revenue) DESC, format, network, country LIMIT 1000")
             .rows)
        ads.push_back({{"format", row[0].value_or("")},
                       {"network", row[1].value_or("")},
                       {"country", row[2].value_or("")},
                       {"impressions", AsInt(row[3])},
                       {"revenue", AsDouble(row[4])}});
    out["ads"] = ads;

    // Frame rates weighted by the time they were measured over; products in floating point so that no
    // hostile figure can overflow an integer sum.
    Json versions = Json::array();
    // Sums over all versions, so the overall rate is weighted by time and is not a mean of the
    // versions' rates. With 60 fps over 100 seconds and 30 fps over 300, it is (6000 + 9000) / 400
    // = 37.5, not 45.
    double noAdsFrames = 0, noAdsTime = 0, adsFrames = 0, adsTime = 0;
    for (const SqlRow& row :
         run("SELECT game_version, COUNT(*), SUM(fps_no_ads * 1.0 * time_no_ads), SUM(time_no_ads * 1.0),"
             " SUM(fps_ads * 1.0 * time_ads), SUM(time_ads * 1.0) FROM sessions"
             " WHERE game_key = ? AND received_at >= ? GROUP BY game_version ORDER BY game_version")
             .rows) {
        noAdsFrames += AsDouble(row[2]);
        noAdsTime += AsDouble(row[3]);
        adsFrames += AsDouble(row[4]);
        adsTime += AsDouble(row[5]);
        versions.push_back({{"version", row[0].value_or("")},
                            {"sessions", AsInt(row[1])},
                            {"fps_no_ads", Ratio(AsDouble(row[2]), AsDouble(row[3]))},
                            {"fps_ads", Ratio(AsDouble(row[4]), AsDouble(row[5]))}});
    }
    out["frame_rates"] = {{"fps_no_ads", Ratio(noAdsFrames, noAdsTime)},
                          {"fps_ads", Ratio(adsFrames, adsTime)},
                          {"time_no_ads_s", noAdsTime},
                          {"time_ads_s", adsTime},
                          {"by_version", versions}};
    // A failed query leaves its section empty or missing, which would look like a game without
    // data, so the whole object is dropped.
    if (failed) return "";
    return out.dump();
}

std::string QueryDocuments(Database& db, const std::string& gameKey, int64_t limit, int64_t offset,
                           std::string& error) {
    // Sorting by key after time gives sessions received in the same second a fixed order, so pages
    // neither repeat nor skip them while the data stays unchanged. The limit is held to 1 to 1000
    // and the offset to 0 or more: a limit of 5000 becomes 1000, and an offset of -5 becomes 0.
    SqlResult r = db.Run(
        "SELECT received_at, document FROM sessions WHERE game_key = ?"
        " ORDER BY received_at DESC, session_key LIMIT ? OFFSET ?",
        {gameKey, std::to_string(std::clamp<int64_t>(limit, 1, 1000)), std::to_string(std::max<int64_t>(offset, 0))});
    if (!r.ok) {
        error = r.error;
        return "";
    }
    // The documents are stored as compact JSON already: splice them in rather than parse each.
    std::string out = "[";
    // No rows leave `[]`, a valid empty array, which differs from the empty text returned on
    // failure.
    for (size_t i = 0; i < r.rows.size(); ++i) {
        if (i) out += ',';
        out += "{\"received_at\":" + std::to_string(AsInt(r.rows[i][0])) + ",\"document\":" +
               r.rows[i][1].value_or("null") + "}";
    }
    out += "]";
    return out;
}

}  // namespace Kestrune::Server
