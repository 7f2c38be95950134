/*
 * Formats flight samples as CSV and writes them to a file that remembers its first failure. One
 * column table drives both the header and the rows, which keeps names and values in step. A trace
 * is opened, written sample by sample and closed; after a failed write further rows are skipped,
 * and closing reports the stored message.
 */
#include "headless/Trace.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace headless {
namespace {

// Shortest text that reads back to the same value; "inf" and "nan" for those.
template <class T>
void number(std::string& out, T value)
{
    // The shortest form of a double takes at most 24 characters, so it fits.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Quotes a value only if it holds a comma, quote or line break, doubling inner quotes: a"b becomes
// "a""b".
void text(std::string& out, const std::string& value)
{
    if (value.find_first_of(",\"\n\r") == std::string::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The member's name is also the column's header text, so renaming a member changes the file
// format.
#define HS_TRACE_NUMBER(field)                                                                                         \
    TraceColumn                                                                                                        \
    {                                                                                                                  \
#field, [](std::string & o, const app::TraceSample& s) { number(o, s.field); }                                 \
    }

}  // namespace

const std::vector<TraceColumn>& traceColumns()
{
    static const std::vector<TraceColumn> columns{
        HS_TRACE_NUMBER(t),
        TraceColumn{"scene", [](std::string& o, const app::TraceSample& s) { text(o, s.scene); }},
        HS_TRACE_NUMBER(x),
        HS_TRACE_NUMBER(y),
        HS_TRACE_NUMBER(z),
        HS_TRACE_NUMBER(heading),
        HS_TRACE_NUMBER(pitch),
        HS_TRACE_NUMBER(roll),
        HS_TRACE_NUMBER(vx),
        HS_TRACE_NUMBER(vy),
        HS_TRACE_NUMBER(vz),
        HS_TRACE_NUMBER(rpm),
        HS_TRACE_NUMBER(rpm_set),
        HS_TRACE_NUMBER(thr),
        HS_TRACE_NUMBER(autorotation),
        HS_TRACE_NUMBER(Pitch),
        HS_TRACE_NUMBER(Rudder),
        HS_TRACE_NUMBER(Aileron),
        HS_TRACE_NUMBER(Elevator),
        HS_TRACE_NUMBER(Throttle),
        HS_TRACE_NUMBER(crash),
    };
    return columns;
}

#undef HS_TRACE_NUMBER

std::string traceHeader()
{
    std::string out;
    for (auto& c : traceColumns()) {
        if (!out.empty())
            out += ',';
        out += c.name;
    }
    return out + '\n';
}

std::string traceRow(const app::TraceSample& sample)
{
    std::string out;
    // Unlike a test for empty output, the flag still places the comma when the first column writes
    // nothing.
    bool first = true;
    for (auto& c : traceColumns()) {
        if (!first)
            out += ',';
        first = false;
        c.write(out, sample);
    }
    return out + '\n';
}

bool TraceFile::open(const std::string& path, std::string& error)
{
    path_ = path;
    failure_.clear();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write trace \"" + path + "\"";
        return false;
    }
    out_ << traceHeader();
    if (!out_) {
        noteFailure();
        error = failure_;
        return false;
    }
    return true;
}

void TraceFile::noteFailure()
{
    // Keeps the first failure, since later ones usually follow from it; EIO stands in when errno
    // was not set.
    if (failure_.empty())
        failure_ = "cannot write trace \"" + path_ + "\": " + std::strerror(errno ? errno : EIO);
}

bool TraceFile::write(const app::TraceSample& sample)
{
    if (!failure_.empty())
        return false;
    // Cleared so that an older, unrelated errno doesn't end up in the message.
    errno = 0;
    out_ << traceRow(sample);
    if (!out_)
        noteFailure();
    // Rows are buffered by the stream, so a failure may show only at a later row or in close().
    return failure_.empty();
}

bool TraceFile::close(std::string& error)
{
    if (out_.is_open()) {
        if (failure_.empty()) {
            errno = 0;
            // Pushes the buffered rows out while the file is open, so a full disk is noticed here.
            out_.flush();
            if (!out_)
                noteFailure();
        }
        // Closes after a failure too, which releases the file.
        out_.close();
        if (out_.fail())
            noteFailure();
    }
    error = failure_;
    return failure_.empty();
}

}  // namespace headless
