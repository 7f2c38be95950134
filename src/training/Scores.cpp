#include "training/Scores.h"

#include <algorithm>
#include <cmath>

#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"
#include "training/Drill.h"

namespace training {

Scores Scores::load()
{
    Scores out;
    LoadPrefs prefs(scoresFile);
    out.ghost = prefs.loadBool("ghost", true);
    const int count = std::clamp(prefs.loadInt("count", 0), 0, maxEntries);
    for (int i = 1; i <= count; ++i) {
        const std::string k = std::to_string(i) + ".";
        BestScore b;
        b.drill = prefs.loadString(k + "drill", "");
        b.heli = prefs.loadString(k + "heli", "");
        const float score = prefs.loadFloat(k + "score", -1.0f);
        b.date = prefs.loadString(k + "date", "");
        b.recording = prefs.loadString(k + "recording", "");
        b.assists = static_cast<std::uint8_t>(std::clamp(prefs.loadInt(k + "assists", 0), 0, 15));
        // A recording name that leads out of "Flights" is dropped, the score kept.
        if (b.recording.find('/') != std::string::npos || b.recording.find('\\') != std::string::npos ||
            b.recording == "." || b.recording == "..")
            b.recording.clear();
        if (!findDrill(b.drill) || b.heli.empty() || !(score >= 0.0f && score <= 100.0f) || out.best(b.drill, b.heli))
            continue;
        b.score = std::round(static_cast<double>(score) * 10.0) / 10.0;
        out.entries_.push_back(std::move(b));
    }
    prefs.close();
    return out;
}

void Scores::saveGhost(bool on)
{
    Scores kept = load();
    kept.ghost = on;
    kept.save();
}

void Scores::save() const
{
    SavePrefs prefs(scoresFile);
    prefs.save("ghost", ghost);
    prefs.save("count", std::to_string(entries_.size()));
    int i = 0;
    for (const BestScore& b : entries_) {
        const std::string k = std::to_string(++i) + ".";
        prefs.save(k + "drill", b.drill);
        prefs.save(k + "heli", b.heli);
        prefs.save(k + "score", static_cast<float>(b.score));
        prefs.save(k + "date", b.date);
        prefs.save(k + "recording", b.recording);
        prefs.save(k + "assists", std::to_string(b.assists));
    }
    prefs.close();
}

const BestScore* Scores::best(const std::string& drill, const std::string& heli) const
{
    for (const BestScore& b : entries_)
        if (b.drill == drill && b.heli == heli)
            return &b;
    return nullptr;
}

bool Scores::offer(const BestScore& candidate)
{
    for (BestScore& b : entries_)
        if (b.drill == candidate.drill && b.heli == candidate.heli) {
            if (!(candidate.score > b.score))
                return false;
            b = candidate;
            return true;
        }
    if (static_cast<int>(entries_.size()) >= maxEntries)
        return false;
    entries_.push_back(candidate);
    return true;
}

std::set<std::string> scoredFlights()
{
    std::set<std::string> names;
    // Without the file nothing is read (and nothing logged), as before any drill was flown.
    if (!LoadPrefs::fileExists(scoresFile))
        return names;
    const Scores scores = Scores::load();
    for (const BestScore& b : scores.entries())
        if (!b.recording.empty())
            names.insert(b.recording);
    return names;
}

}  // namespace training
