/*
 * Runs SQL on one PostgreSQL session through libpq and keeps that session, its transactions and
 * its time limits in step. Queries, commands, begin, commit and savepoints all pass through run,
 * which connects again when it may, binds the parameters, waits on a non-blocking socket and turns
 * failures into exceptions. Results become datasets that share ownership of the libpq result. An
 * open transaction is a stack of levels, the transaction itself at the bottom and one more for
 * each savepoint; a failed statement dooms the top level. Each level collects notices, which are
 * called once it is known whether its writes stand.
 */
#include "DBBaseMan.h"

#include "platform/rtl/Log.h"

#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tbx {

// ------------------------------------------------------------ the result set
struct TDBBaseMan::Result {
    // Owned here and freed with the last shared pointer to this object.
    PGresult* res = nullptr;
    explicit Result(PGresult* r) : res(r) {}
    // PQclear takes null, so a Result made without any answer can be destroyed as well.
    ~Result() { PQclear(res); }
};

namespace {

// Maps the server's type number to the field type that later decides how a cell's text is parsed.
// A number not listed is read as a string.
TFieldType fieldTypeOf(Oid oid)
{
    switch (oid) {
    case 16: return ftBoolean;
    case 20: return ftLargeint;
    case 21: return ftSmallint;
    case 23: case 26: return ftInteger;
    case 700: case 701: case 1700: return ftFloat;
    case 790: return ftCurrency;
    case 1082: return ftDate;
    case 1083: return ftTime;
    case 1114: case 1184: return ftDateTime;
    case 17: return ftBlob;
    case 25: return ftMemo;
    default: return ftString;
    }
}

// Reads exactly n characters without checking that they are digits, so callers test the length
// first: "08" with n = 2 gives 8.
inline int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+TZ]" as the server writes it in ISO style.
TDateTime parseTimestamp(const char* s, int len)
{
    // Too short for a date, such as the server's "infinity", gives day zero.
    if (len < 10 || s[4] != '-')
        return TDateTime(0.0);
    // Dates are counted in days from this one: 1900-01-01 is 2.
    static const QDate epoch(1899, 12, 30);
    QDate d(digits(s, 4), digits(s + 5, 2), digits(s + 8, 2));
    double v = double(epoch.daysTo(d));
    if (len >= 19 && s[13] == ':') {
        double secs = digits(s + 11, 2) * 3600.0 + digits(s + 14, 2) * 60.0 + digits(s + 17, 2);
        if (len > 20 && s[19] == '.') {
            double scale = 0.1, frac = 0;
            // Each digit adds a tenth of the weight before it: ".25" adds 0.2 and then 0.05. The
            // loop stops at a zone offset, which is not read, so the value is the clock time the
            // server wrote.
            for (int i = 20; i < len && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
                frac += (s[i] - '0') * scale;
            secs += frac;
        }
        double f = secs / 86400.0;
        // The fraction is the time of day and points away from zero, also before the epoch:
        // 1899-12-29 06:00 is -1.25, not -0.75.
        v = v >= 0 ? v + f : v - f;
    }
    return TDateTime(v);
}

TDateTime parseTime(const char* s, int len)
{
    if (len < 8)
        return TDateTime(0.0);
    // The result is a fraction of a day, so 06:00:00 gives 0.25. Parts of a second are not read.
    double secs = digits(s, 2) * 3600.0 + digits(s + 3, 2) * 60.0 + digits(s + 6, 2);
    return TDateTime(secs / 86400.0);
}

// A read-only view of one libpq result. Nothing is converted up front: each cell is parsed from
// the server's text when it is asked for, by the type fixed in the constructor.
class PgDataSet final : public TDataSet {
public:
    explicit PgDataSet(std::shared_ptr<void> holder, PGresult* res)
        : holder_(std::move(holder)), res_(res), rows_(PQntuples(res))
    {
        const int n = PQnfields(res);
        std::vector<TFieldDef> defs;
        defs.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            TFieldType t = fieldTypeOf(PQftype(res, i));
            int size = 0;
            int mod = PQfmod(res, i);
            // For a length-limited text the modifier is the length plus 4, so varchar(50) reports
            // 54 and gives 50. Without a limit the modifier is -1 and the size stays 0.
            if (t == ftString && mod > 4)
                size = mod - 4;
            defs.push_back(TFieldDef{QString::fromUtf8(PQfname(res, i)), t, size});
        }
        defineFields(std::move(defs));
        resetPosition();
    }

protected:
    int rowCount() const override { return rows_; }
    bool cellIsNull(int row, int col) const override { return PQgetisnull(res_, row, col); }
    QString cellString(int row, int col) const override
    {
        return QString::fromUtf8(PQgetvalue(res_, row, col), PQgetlength(res_, row, col));
    }
    long long cellInt(int row, int col) const override
    {
        const char* p = PQgetvalue(res_, row, col);
        // Integers are parsed directly, since a detour through double would round large 64-bit
        // values. Other numeric types do go through double and lose their fraction: 12.9 gives 12.
        // A NULL cell has empty text and reads as 0.
        if (IsIntegerType(FieldDef(col).DataType))
            return std::strtoll(p, nullptr, 10);
        if (FieldDef(col).DataType == ftBoolean)
            return *p == 't' ? 1 : 0;
        return (long long)std::strtod(p, nullptr);
    }
    double cellFloat(int row, int col) const override
    {
        return std::strtod(PQgetvalue(res_, row, col), nullptr);
    }
    TDateTime cellDateTime(int row, int col) const override
    {
        const char* p = PQgetvalue(res_, row, col);
        const int len = PQgetlength(res_, row, col);
        if (FieldDef(col).DataType == ftTime)
            return parseTime(p, len);
        if (IsDateType(FieldDef(col).DataType))
            return parseTimestamp(p, len);
        // A column of another type is taken as a day count already.
        return TDateTime(std::strtod(p, nullptr));
    }
    bool cellBool(int row, int col) const override
    {
        const char* p = PQgetvalue(res_, row, col);
        // Only the first character is looked at, so this serves boolean columns as well as letter
        // columns holding 'T' and 'F'.
        return *p == 't' || *p == 'T' || *p == '1';
    }
    QByteArray cellBytes(int row, int col) const override
    {
        const char* p = PQgetvalue(res_, row, col);
        if (FieldDef(col).DataType != ftBlob)
            return QByteArray(p, PQgetlength(res_, row, col));
        // Binary columns arrive as escaped text. The unescaped buffer belongs to libpq, so it is
        // copied and then released with PQfreemem.
        size_t len = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
        QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(len));
        PQfreemem(raw);
        return out;
    }
    QVariant cellValue(int row, int col) const override
    {
        const TFieldType t = FieldDef(col).DataType;
        if (IsIntegerType(t))
            return QVariant::fromValue(cellInt(row, col));
        if (IsFloatType(t))
            return QVariant::fromValue(cellFloat(row, col));
        if (IsDateType(t))
            return QVariant(cellDateTime(row, col).ToQDateTime());
        if (t == ftBoolean)
            return QVariant(cellBool(row, col));
        if (t == ftBlob)
            return QVariant(cellBytes(row, col));
        return QVariant(cellString(row, col));
    }

private:
    std::shared_ptr<void> holder_;   // keeps the PGresult alive
    // Borrowed from holder_, not freed here.
    PGresult* res_;
    int rows_;
};

// A parameter's value as libpq takes it: text, '.' in numbers, ISO dates.
struct BoundValues {
    // values points into these strings. They are sized once before any pointer is taken, because
    // growing the vector would move the strings and leave the pointers dangling.
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
};

void bind(const TParams& params, BoundValues& b)
{
    const int n = params.Count();
    b.texts.resize(size_t(n));
    b.values.resize(size_t(n));
    b.lengths.resize(size_t(n));
    b.formats.resize(size_t(n));
    b.types.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const TParam& p = params[i];
        size_t k = size_t(i);
        b.types[k] = 0;   // the server infers the type from the statement
        b.formats[k] = 0;
        // A null pointer is how libpq is told NULL; an empty text would be a different value.
        if (p.IsNull()) {
            b.values[k] = nullptr;
            b.lengths[k] = 0;
            continue;
        }
        if (p.DataType == ftBlob || p.DataType == ftBytes || p.DataType == ftVarBytes) {
            // Sent in binary format with its type stated, so the bytes need no escaping and may
            // contain zeros; the length marks their end.
            b.texts[k] = p.Value.toByteArray().toStdString();
            b.types[k] = 17;
            b.formats[k] = 1;
        } else if (IsIntegerType(p.DataType)) {
            b.texts[k] = std::to_string(p.Value.toLongLong());
        } else if (IsFloatType(p.DataType)) {
            b.texts[k] = SqlFloat(p.Value.toDouble()).toStdString();
        } else if (IsDateType(p.DataType)) {
            // Date parameters hold a day count: 45000.5 is sent as 2023-03-15 12:00:00.000.
            QDateTime dt = TDateTime(p.Value.toDouble()).ToQDateTime();
            b.texts[k] = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
        } else if (p.DataType == ftBoolean) {
            b.texts[k] = p.Value.toBool() ? "true" : "false";
        } else {
            b.texts[k] = p.Value.toString().toStdString();
        }
        b.values[k] = b.texts[k].data();
        b.lengths[k] = int(b.texts[k].size());
    }
}

bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QChar('_'); }

// Replaces ":name" with "$n" (outside quotes, not "::" casts), adding the
// names to params in order of first appearance when they are missing.
QString translateNamed(const QString& sql, TParams* params)
{
    if (!sql.contains(QChar(':')))
        return sql;
    // One pass copies the text and swaps the names: "a=:x or b=:y or c=:x" becomes "a=$1 or b=$2
    // or c=$1" when params starts empty.
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    QChar quote;
    for (int i = 0; i < n; ++i) {
        QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            // A doubled quote inside a literal closes it here and opens it again at the next
            // character, so the text after it still counts as quoted.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QChar('\'') || c == QChar('"')) {
            quote = c;
            out += c;
            continue;
        }
        if (c == QChar(':') && i + 1 < n && sql[i + 1] == QChar(':')) {
            // Both colons are copied together; otherwise the second one, standing before a letter,
            // would be taken for the start of a name.
            out += QStringLiteral("::");
            ++i;
            continue;
        }
        // A colon right behind a letter, digit or underscore starts no parameter, so the slice
        // a[1:n] stays as it is.
        if (c == QChar(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QChar('_'))
            && (i == 0 || !isIdentChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            QString name = sql.mid(i + 1, j - i - 1);
            if (params) {
                // A name without a value is added as a NULL string. This is also how
                // GetQueryParams collects the names of a statement.
                int k = params->IndexOf(name);
                if (k < 0)
                    k = params->Add(name, ftString, QVariant());
                out += TParams::Placeholder(k);
            } else {
                out += sql.mid(i, j - i);
            }
            // The loop's own increment then moves to the first character behind the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Replaces libpq's default handler, which would print the server's notices to stderr.
void noNotices(void*, const char*) {}

std::function<void(bool)>& busyHook()
{
    // One hook for the whole process, shared by the managers in it.
    static std::function<void(bool)> hook;
    return hook;
}

long long nowMs()
{
    // The steady clock does not jump when the system time is set, so waits measured with it keep
    // their length.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int envSecondsMs(const char* name, int fallbackMs)
{
    bool ok = false;
    const int s = qEnvironmentVariable(name).trimmed().toInt(&ok);
    // Text that is empty, negative or no whole number leaves the built-in value. Zero is accepted
    // and switches the limit off.
    return ok && s >= 0 ? s * 1000 : fallbackMs;
}

// Rounds up, so 1500 ms is told as 2 s and a short limit never as 0.
QString secondsOf(int ms) { return QString::number((ms + 999) / 1000); }

// The statement as the log shows it; one that may carry a password is not shown.
QString statementForLog(const QString& sql)
{
    if (sql.contains(QStringLiteral("password"), Qt::CaseInsensitive))
        return QStringLiteral("(скрита)");
    // Put on one line and cut to 300 characters.
    return sql.simplified().left(300);
}

const QString kNoConnection = QStringLiteral("Няма връзка с базата данни");

QString lostText(bool inTransaction, bool committing)
{
    // Tested before the transaction, which still counts as open during a commit. Only here is the
    // outcome unknown, so the user must not be told that nothing was stored.
    if (committing)
        return kNoConnection + QStringLiteral(". Връзката прекъсна, докато записът се потвърждаваше: не е известно дали е "
                                              "съхранен. Проверете документа, преди да го въведете отново.");
    if (inTransaction)
        return kNoConnection + QStringLiteral(". Записът е прекъснат и нищо от него не е съхранено; въведеното във формата "
                                              "е запазено. Опитайте отново.");
    return kNoConnection + QStringLiteral(". Операцията не е изпълнена; при следващата програмата ще се свърже отново.");
}

} // namespace

EConnectionLost::EConnectionLost(const QString& message, bool transactionLost)
    : EDatabaseError(message), transactionLost_(transactionLost)
{
}

EConnectionLost::~EConnectionLost() = default;

TDBLimits TDBLimits::FromEnvironment()
{
    TDBLimits l;
    // Each limit read here falls back to its built-in value; the remaining limits are not taken
    // from the environment.
    l.LockTimeoutMs = envSecondsMs("TOBRIX_DB_LOCK_TIMEOUT", l.LockTimeoutMs);
    l.StatementTimeoutMs = envSecondsMs("TOBRIX_DB_STATEMENT_TIMEOUT", l.StatementTimeoutMs);
    l.LongStatementTimeoutMs = envSecondsMs("TOBRIX_DB_REPORT_TIMEOUT", l.LongStatementTimeoutMs);
    return l;
}

// ------------------------------------------------------------ the manager
TDBBaseMan::TDBBaseMan(const QString& conninfo, const TDBLimits& limits)
    : conninfo_(conninfo), limits_(limits), statementLimitMs_(limits.StatementTimeoutMs)
{
    // The limits must be in place before this call, since it writes them into the session. If it
    // fails the constructor raises and no manager exists.
    connect();
}

TDBBaseMan::~TDBBaseMan()
{
    // Drops only the manager's own references. A dataset a caller still holds stays readable,
    // because a libpq result does not depend on its connection.
    datasets_.clear();
    if (conn_)
        PQfinish(conn_);
}

void TDBBaseMan::SetBusyHook(std::function<void(bool)> hook) { busyHook() = std::move(hook); }

int TDBBaseMan::BackendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

// Connects as the connection string says and sets up the session: the same
// on the first connection and on every one that follows a lost one.
void TDBBaseMan::connect()
{
    // These arrays own the characters the pointer list below refers to, so they must live until
    // the connect call returns.
    const QByteArray info = conninfo_.toUtf8();
    const QByteArray idle = QByteArray::number(limits_.KeepaliveIdleS);
    const QByteArray interval = QByteArray::number(limits_.KeepaliveIntervalS);
    const QByteArray count = QByteArray::number(limits_.KeepaliveCount);
    const QByteArray userTimeout = QByteArray::number(limits_.TcpUserTimeoutMs);
    const QByteArray connectTimeout = QByteArray::number(limits_.ConnectTimeoutS);
    // Ours first: what the connection string itself says wins.
    const char* keys[] = {"keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                          "connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
    const char* values[] = {"1", idle.constData(), interval.constData(), count.constData(), userTimeout.constData(),
                            connectTimeout.constData(), "tobrix", "UTF8", info.constData(), nullptr};
    // The last argument tells libpq to expand a connection string given as dbname; its settings
    // then override the entries before it.
    PGconn* c = PQconnectdbParams(keys, values, 1);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        // The message lives in the connection object and must be copied before PQfinish.
        const QString err = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QStringLiteral("няма памет");
        if (c)
            PQfinish(c);
        FLastErr = kNoConnection + QStringLiteral(": ") + err;
        qCWarning(lcDb).noquote().nospace() << FLastErr;
        throw EConnectionLost(FLastErr, false);
    }
    PQsetNoticeProcessor(c, noNotices, nullptr);
    // Never blocked on the socket: the wait for the server has a limit and a busy sign.
    PQsetnonblocking(c, 1);
    // Stored before the set-up statements run: they go through run, and ensureConnected would
    // otherwise find no connection and call connect again.
    conn_ = c;
    // A new session knows none of the statements prepared by the old one.
    prepared_.clear();
    preparedCount_ = 0;
    try {
        // The settings are made for the session, not for one transaction. The statement limit is
        // the one in force now, so a reconnect during a TLongStatement keeps the longer limit.
        auto ds = GetDS(QString(), QStringLiteral(
            "select session_user::text as who, set_config('datestyle', 'ISO, YMD', false), "
            "set_config('lock_timeout', '%1', false), set_config('statement_timeout', '%2', false), "
            "set_config('idle_in_transaction_session_timeout', '%3', false), "
            "set_config('client_connection_check_interval', '%4', false), "
            "set_config('tcp_keepalives_idle', '%5', false), set_config('tcp_keepalives_interval', '%6', false), "
            "set_config('tcp_keepalives_count', '%7', false), set_config('tcp_user_timeout', '%8', false)")
            .arg(limits_.LockTimeoutMs).arg(statementLimitMs_).arg(limits_.IdleInTransactionMs).arg(limits_.ClientCheckMs)
            .arg(limits_.KeepaliveIdleS).arg(limits_.KeepaliveIntervalS).arg(limits_.KeepaliveCount).arg(limits_.TcpUserTimeoutMs));
        const QString who = ds->Fields(0).AsString();
        // On the first connection there is no earlier user to compare with. Later, a session under
        // another user is refused, since the work so far was done with the first one's rights.
        if (!sessionUser_.isEmpty() && who != sessionUser_)
            fail(kNoConnection + QStringLiteral(": връзката е възстановена с друг потребител (%1)").arg(who));
        sessionUser_ = who;
        // The search-hit table lives with the session: a new session starts it empty.
        ExecSql(QStringLiteral("create temporary table if not exists %1 (did integer)").arg(USHTable()));
        _USHUsed = false;
    } catch (...) {
        // A connection lost during the set-up has already been closed and nulled by
        // connectionLost; this check keeps it from being closed twice.
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

// Decides before each statement whether it may run: on the live session, on a new one, or not at
// all. A loss is seen here only if libpq has already noticed it; one found while a statement runs
// ends in connectionLost, and that statement is not repeated.
void TDBBaseMan::ensureConnected()
{
    if (transactionLost_) {
        // Nothing more runs in a transaction the server no longer has; its
        // rollback clears the way.
        FLastErr = lostText(true, false);
        throw EConnectionLost(FLastErr, true);
    }
    if (conn_ && PQstatus(conn_) == CONNECTION_OK)
        return;
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    // Connecting again here would run the rest of the caller's work outside its transaction, each
    // statement standing alone. So the transaction is marked lost instead, and the caller has to
    // roll back.
    if (inTransaction_) {
        transactionLost_ = true;
        FLastErr = lostText(true, false);
        throw EConnectionLost(FLastErr, true);
    }
    connect();
    qCInfo(lcDb).noquote().nospace() << QStringLiteral("Връзката с базата данни е възстановена");
}

void TDBBaseMan::fail(const QString& text)
{
    FLastErr = text;
    throw EDatabaseError(text);
}

// Raises text for the user and logs the technical message with the statement. The user's sentence
// ends at the first carriage return; it is logged too unless it is the technical message itself.
void TDBBaseMan::failStatement(const QString& text, const QString& technical, const QString& sql)
{
    FLastErr = text;
    const QString said = text == technical ? QString() : text.section(QChar('\r'), 0, 0) + QStringLiteral(" | ");
    qCWarning(lcDb).noquote().nospace() << said << QStringLiteral("технически: ") << technical.simplified()
                                        << QStringLiteral(" | заявка: ") << statementForLog(sql);
    throw EDatabaseError(text);
}

// Closes the session, records what was lost with it and raises; it does not return. Outside a
// transaction the next statement simply connects again.
void TDBBaseMan::connectionLost(const QString& detail, const QString& sql)
{
    if (conn_)
        PQfinish(conn_);
    conn_ = nullptr;
    // Computed apart from the mark below, because the exception must tell the caller whether work
    // already done has gone.
    const bool lostTransaction = inTransaction_ || committing_;
    if (inTransaction_)
        transactionLost_ = true;
    const QString text = lostText(inTransaction_, committing_) + QStringLiteral("\r") + detail.simplified();
    FLastErr = text;
    qCWarning(lcDb).noquote().nospace() << text.section(QChar('\r'), 0, 0) << QStringLiteral(" | технически: ")
                                        << detail.simplified() << QStringLiteral(" | заявка: ") << statementForLog(sql);
    throw EConnectionLost(text, lostTransaction);
}

// Waits until the socket is ready, showing the busy sign once the wait is
// long. False when the server has said nothing for longer than the
// statement limit allows.
bool TDBBaseMan::awaitSocket(bool forWrite, long long startMs, bool& busyShown)
{
    const int fd = PQsocket(conn_);
    // The grace lets the server's own time limit act first, which ends only the statement and
    // keeps the session. With a limit of 30000 and a grace of 5000 the client gives up after 35000
    // ms. A limit of 0 waits without end.
    const long long limit = statementLimitMs_ > 0 ? (long long)statementLimitMs_ + limits_.ServerGraceMs : 0;
    for (;;) {
        // Counted from the sending of the message; data that arrives does not start the count
        // again.
        const long long elapsed = nowMs() - startMs;
        if (limit > 0 && elapsed >= limit)
            return false;
        long long wait = limit > 0 ? limit - elapsed : -1;
        if (!busyShown && busyHook()) {
            // The wait is cut short at the moment the sign is due. busyShown belongs to the
            // caller, so the sign is raised once for a statement, however many waits it takes.
            const long long toBusy = limits_.BusyDelayMs - elapsed;
            if (toBusy <= 0) {
                busyShown = true;
                busyHook()(true);
                // The hook itself takes time, so the remaining wait is worked out afresh.
                continue;
            }
            wait = wait < 0 ? toBusy : std::min(wait, toBusy);
        }
        // While sending, incoming data is watched too: the server may stop reading until its own
        // output is taken, and both sides would wait for each other.
        pollfd p{fd, short(forWrite ? (POLLIN | POLLOUT) : POLLIN), 0};
        // poll counts in int milliseconds, hence the cap; a time-out or an interrupted call just
        // goes round again.
        const int r = ::poll(&p, 1, wait < 0 ? -1 : int(std::min<long long>(wait, 1 << 30)));
        if (r > 0 || (r < 0 && errno != EINTR))
            return true;   // ready, or broken: libpq tells which
    }
}

namespace {

// Statements with typed parameters that a session runs again and again (the
// same text, the same parameter types) are prepared on the server on their
// second use and executed by name afterwards: the server parses and plans
// them once instead of every time. Only plain data statements are prepared.
constexpr int kMaxPrepared = 200;      // named statements per session
constexpr int kMaxCounted = 4000;      // texts counted towards their second use

bool preparable(const QByteArray& sql)
{
    int i = 0;
    // Leading blanks and brackets are passed over, so "(SELECT a" qualifies while "begin" does
    // not. The seven characters taken below fit the longest word with its space.
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\r' || sql[i] == '\t' || sql[i] == '('))
        ++i;
    const QByteArray word = sql.mid(i, 7).toLower();
    for (const char* w : {"select ", "insert ", "update ", "delete ", "with "})
        if (word.startsWith(w))
            return true;
    return false;
}

} // namespace

// The one way to the server. It makes sure of a session, turns names into numbers, prepares or
// reuses a stored statement where that pays, waits for the answer and either returns a good result
// or raises.
std::shared_ptr<TDBBaseMan::Result> TDBBaseMan::run(const QString& sql, TParams* params)
{
    // Must come before the look-up of prepared statements, because a reconnect empties that table.
    ensureConnected();
    const QString text = params ? translateNamed(sql, params) : sql;
    const QByteArray utf8 = text.toUtf8();
    BoundValues b;
    // Counted after the translation, which may have added names to params.
    const int n = params ? params->Count() : 0;
    if (n > 0)
        bind(*params, b);

    long long start = nowMs();
    bool busyShown = false;
    // Takes the busy sign down on every way out, including the exceptions raised while waiting.
    struct BusyEnd {
        bool& shown;
        ~BusyEnd()
        {
            if (shown && busyHook())
                busyHook()(false);
        }
    } busyEnd{busyShown};
    const QString silent = QStringLiteral("сървърът не отговори за %1 с")
                               .arg(secondsOf(statementLimitMs_ + limits_.ServerGraceMs));
    auto brokenText = [this] { return QString::fromUtf8(PQerrorMessage(conn_)).trimmed(); };

    // Sends one message and waits for its results within the limits.
    auto exchange = [&](const std::function<int()>& send) -> PGresult* {
        // Each message gets the full limit, so a slow prepare does not eat into the time of the
        // execution after it.
        start = nowMs();
        if (!send()) {
            if (PQstatus(conn_) == CONNECTION_BAD)
                connectionLost(brokenText(), sql);
            // libpq refused the call while the session is still good, so only this statement
            // fails.
            failStatement(brokenText(), brokenText(), sql);
        }
        for (;;) {
            // Zero means everything has left, 1 that some is still queued, below zero that the
            // connection failed. While something is queued, input is read as well so that the
            // server can go on.
            const int f = PQflush(conn_);
            if (f == 0)
                break;
            if (f < 0)
                connectionLost(brokenText(), sql);
            if (!awaitSocket(true, start, busyShown))
                connectionLost(silent, sql);
            if (!PQconsumeInput(conn_))
                connectionLost(brokenText(), sql);
        }
        PGresult* res = nullptr;
        // Results are read until null comes, because libpq takes no new command before that.
        for (;;) {
            while (PQisBusy(conn_)) {
                if (!awaitSocket(false, start, busyShown)) {
                    // connectionLost raises, so the result collected so far has to be freed first.
                    PQclear(res);
                    connectionLost(silent, sql);
                }
                if (!PQconsumeInput(conn_)) {
                    PQclear(res);
                    connectionLost(brokenText(), sql);
                }
            }
            PGresult* r = PQgetResult(conn_);
            if (!r)
                break;
            // The first failure is the one to tell; otherwise the last result.
            if (!res || (PQresultStatus(res) != PGRES_FATAL_ERROR)) {
                PQclear(res);
                res = r;
            } else {
                PQclear(r);
            }
        }
        return res;
    };

    // The statement's name on the server, once it is prepared.
    QByteArray key, name;
    PGresult* failedPrepare = nullptr;
    if (n > 0 && preparable(utf8)) {
        // The parameter types belong to the key, since a prepared statement is bound to them; the
        // zero byte keeps them apart from the text.
        key = utf8;
        key.append('\0');
        key.append(reinterpret_cast<const char*>(b.types.data()), qsizetype(b.types.size() * sizeof(Oid)));
        auto known = prepared_.find(key);
        if (known == prepared_.end()) {
            // Far fewer statements can be prepared than are counted here, so dropping the unnamed
            // ones makes room.
            if (prepared_.size() >= kMaxCounted) {
                // Forget the texts counted once; the prepared ones stay.
                for (auto it = prepared_.begin(); it != prepared_.end();)
                    it = it->name.isEmpty() ? prepared_.erase(it) : std::next(it);
            }
            known = prepared_.insert(key, PreparedStatement{});
        }
        if (!known->name.isEmpty()) {
            name = known->name;
        } else if (++known->uses >= 2 && preparedCount_ < kMaxPrepared) {
            // The first use runs unprepared, the second prepares here and runs by name, later ones
            // find the name. The serial only grows, so a statement forgotten here but still known
            // to the server does not clash with a new one.
            const QByteArray candidate = "tbx_s" + QByteArray::number(++prepareSerial_);
            PGresult* made = exchange([&] {
                return PQsendPrepare(conn_, candidate.constData(), utf8.constData(), n, b.types.data());
            });
            if (made && PQresultStatus(made) == PGRES_COMMAND_OK) {
                PQclear(made);
                known->name = candidate;
                ++preparedCount_;
                name = candidate;
            } else if (made) {
                // The statement itself is at fault: it fails as it would have run.
                prepared_.erase(known);
                // Kept as the result, so the error handling further down reports it like any
                // failed run.
                failedPrepare = made;
            } else {
                prepared_.erase(known);
            }
        }
    }
    PGresult* res = nullptr;
    if (failedPrepare) {
        res = failedPrepare;
    } else if (!name.isEmpty()) {
        res = exchange([&] {
            return PQsendQueryPrepared(conn_, name.constData(), n, b.values.data(), b.lengths.data(), b.formats.data(), 0);
        });
        const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        // Read only for a failure; the five-character code decides whether the stored statement
        // itself was the problem.
        const char* state = res && st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK
            ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        if (state && (std::strcmp(state, "0A000") == 0 || std::strcmp(state, "26000") == 0)) {
            // A table changed under the stored statement (or the session lost
            // it): the next use prepares it anew. Outside a transaction nothing
            // was undone, and the statement runs as it is at once.
            prepared_.remove(key);
            // Inside a transaction the failed attempt has already aborted it, so a second run
            // would be refused; the error goes on to the handling below.
            if (!inTransaction_) {
                PQclear(res);
                res = nullptr;
                name.clear();
            }
        }
    }
    // Reached by statements without a name and by the retry above. A named one that gave no answer
    // is not sent a second time. This call takes a single statement even without parameters, so
    // the text must not join several with semicolons.
    if (!res && name.isEmpty()) {
        res = exchange([&] {
            return PQsendQueryParams(conn_, utf8.constData(), n, n ? b.types.data() : nullptr,
                                     n ? b.values.data() : nullptr, n ? b.lengths.data() : nullptr,
                                     n ? b.formats.data() : nullptr, 0);
        });
    }
    // Takes over ownership, so the exceptions below free the result too.
    auto result = std::make_shared<Result>(res);
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
        FLastErr.clear();
        return result;
    }
    const QString technical = (res ? QString::fromUtf8(PQresultErrorMessage(res)) : brokenText()).trimmed();
    // A session that ended with this error is reported as lost, not as a failed statement.
    if (PQstatus(conn_) == CONNECTION_BAD)
        connectionLost(technical, sql);
    // The server takes nothing more in this transaction (or savepoint) until
    // it is rolled back.
    if (inTransaction_)
        doomInnermost();
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = state ? QString::fromLatin1(state) : QString();
    // Measured from the last message sent, so a prepare before it does not count.
    const long long elapsed = nowMs() - start;
    // The user gets a plain sentence, a carriage return and then the technical text. 55P03 is a
    // lock not obtained in time, 57014 a cancelled statement and 40P01 a deadlock. A cancel counts
    // as a time-out only if the limit had about passed: with 30000 ms, from 29900 on.
    QString shown = technical;
    if (code == QLatin1String("55P03"))
        shown = QStringLiteral("Данните са заети от друга работна станция повече от %1 с; операцията не е изпълнена. "
                               "Опитайте отново.\r").arg(secondsOf(limits_.LockTimeoutMs)) + technical;
    else if (code == QLatin1String("57014") && statementLimitMs_ > 0 && elapsed + 100 >= statementLimitMs_)
        shown = QStringLiteral("Операцията в базата данни продължи повече от %1 с и беше прекратена.\r")
                    .arg(secondsOf(statementLimitMs_)) + technical;
    else if (code == QLatin1String("57014"))
        shown = QStringLiteral("Операцията в базата данни беше прекратена.\r") + technical;
    else if (code == QLatin1String("40P01"))
        shown = QStringLiteral("Операцията изчакваше друга работна станция, която изчакваше нея, и беше прекратена. "
                               "Опитайте отново.\r") + technical;
    failStatement(shown, technical, sql);
}

TDataSetPtr TDBBaseMan::GetDS(const QString& qname, const QString& sql, TParams* params, bool, bool)
{
    auto result = run(sql, params);
    PGresult* res = result->res;
    // The dataset holds the Result through an untyped pointer, so the rows live as long as the
    // dataset does.
    auto ds = std::make_shared<PgDataSet>(std::static_pointer_cast<void>(result), res);
    // Names ignore case. A dataset stored earlier under the name is replaced here, but stays valid
    // for whoever still holds it.
    if (!qname.isEmpty())
        datasets_.insert(qname.toLower(), ds);
    return ds;
}

void TDBBaseMan::freeDS(const QString& qname) { datasets_.remove(qname.toLower()); }

TDataSetPtr TDBBaseMan::FindDS(const QString& qname) const { return datasets_.value(qname.toLower()); }

int TDBBaseMan::ExecSql(const QString& sql, TParams* params, bool)
{
    auto result = run(sql, params);
    const char* n = PQcmdTuples(result->res);
    // The count comes as text and is empty for statements that affect no rows, such as begin;
    // those give 0.
    return n && *n ? std::atoi(n) : 0;
}

std::unique_ptr<TParams> TDBBaseMan::GetQueryParams(const QString& sql) const
{
    auto params = std::make_unique<TParams>();
    // Nothing is sent to the server; the translated text is dropped and only the collected names,
    // all NULL, are returned.
    translateNamed(sql, params.get());
    return params;
}

long long TDBBaseMan::SequenceNextVal(const QString& sequence)
{
    TParams p;
    p.Add(QStringLiteral("seq"), ftString, sequence);
    // The sequence name is a parameter cast to a relation, not part of the text. PostgreSQL does
    // not take a value back on rollback, so gaps in the numbers are normal.
    auto ds = GetDS(QString(), QStringLiteral("select nextval($1::text::regclass)"), &p);
    return ds->Fields(0).AsLargeInt();
}

void TDBBaseMan::starttransaction()
{
    if (inTransaction_)
        fail(QStringLiteral("Вече има започната транзакция"));
    // The flag is set only once this has succeeded, so a session found dead here is simply
    // replaced and not taken for a lost transaction.
    ExecSql(QStringLiteral("begin"));
    inTransaction_ = true;
    // The bottom level stands for the transaction itself, which is why savepoint levels start at
    // 1.
    levels_.assign(1, Level{});
}

void TDBBaseMan::commit()
{
    if (!inTransaction_)
        fail(QStringLiteral("Няма започната транзакция"));
    if (transactionLost_) {
        // The state is closed before raising, so the manager can be used again without a further
        // rollback.
        endTransaction(false);
        FLastErr = lostText(true, false);
        throw EConnectionLost(FLastErr, true);
    }
    // Set when a statement failed directly in the transaction, or when a part that had joined it
    // was left without its Commit.
    if (levels_.front().doomed) {
        rollback();
        fail(QStringLiteral("Транзакцията е отменена: част от записа не успя"));
    }
    // A connection lost now leaves it unknown whether the server committed.
    committing_ = true;
    // Clears the flag on an exception too; otherwise a later lost connection would wrongly be told
    // as an unknown commit.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{committing_};
    std::shared_ptr<Result> r;
    try {
        r = run(QStringLiteral("commit"), nullptr);
    } catch (...) {
        // A commit that failed ended the transaction on the server as well.
        endTransaction(false);
        throw;
    }
    // The server answers a commit of an aborted transaction with a rollback.
    const bool undone = std::strcmp(PQcmdStatus(r->res), "ROLLBACK") == 0;
    // The notices learn the real outcome before the exception leaves.
    endTransaction(!undone);
    if (undone)
        fail(QStringLiteral("Транзакцията е отменена от сървъра"));
}

void TDBBaseMan::rollback()
{
    // Does nothing without a transaction, so it may follow a commit that has already cleaned up.
    if (!inTransaction_)
        return;
    if (transactionLost_) {
        // The server took the transaction back when the session ended.
        endTransaction(false);
        return;
    }
    try {
        ExecSql(QStringLiteral("rollback"));
    } catch (...) {
        // Even when the statement fails the transaction counts as over here, and the waiting
        // notices are told so.
        endTransaction(false);
        throw;
    }
    endTransaction(false);
}

void TDBBaseMan::endTransaction(bool committed)
{
    // The state is reset and the notices are moved out before any of them is called, because a
    // callback may itself run statements, open a transaction or register a new notice.
    inTransaction_ = false;
    transactionLost_ = false;
    std::vector<Notice> all;
    for (Level& l : levels_)
        for (Notice& n : l.notices)
            all.push_back(std::move(n));
    levels_.clear();
    settle(all, committed);
}

void TDBBaseMan::settle(std::vector<Notice>& notices, bool committed)
{
    for (Notice& n : notices) {
        // The two flags tell an owner that has since been destroyed from one that was never given:
        // the first is skipped, the second is called.
        if (n.hasContext && !n.context)
            continue;
        if (n.hasLife && n.life.expired())
            continue;
        try {
            n.settle(committed);
        } catch (...) {
            // A writer that cannot take up its marks must not undo the others'.
        }
    }
}

void TDBBaseMan::addNotice(Notice n)
{
    // Without a transaction the server has committed each statement on its own, so the notice is
    // settled at once as committed.
    if (!inTransaction_ || levels_.empty()) {
        std::vector<Notice> now;
        now.push_back(std::move(n));
        settle(now, true);
        return;
    }
    // Filed under the innermost level, so undoing a savepoint settles only the notices of its own
    // part.
    levels_.back().notices.push_back(std::move(n));
}

void TDBBaseMan::OnTransactionEnd(const QObject* context, std::function<void(bool committed)> settleFn)
{
    Notice n;
    n.context = context;
    n.hasContext = context != nullptr;
    n.settle = std::move(settleFn);
    addNotice(std::move(n));
}

void TDBBaseMan::OnTransactionEnd(std::weak_ptr<void> life, std::function<void(bool committed)> settleFn)
{
    Notice n;
    n.life = std::move(life);
    n.hasLife = true;
    n.settle = std::move(settleFn);
    addNotice(std::move(n));
}

// Only sets a mark. On a savepoint level it costs that part alone; on the bottom level it makes
// the commit roll everything back.
void TDBBaseMan::doomInnermost()
{
    if (!levels_.empty())
        levels_.back().doomed = true;
}

int TDBBaseMan::openSavepoint()
{
    // The name follows the depth: with only the transaction open it is tbx_sp1, and the level
    // returned is 1.
    const QString name = QStringLiteral("tbx_sp%1").arg(levels_.size());
    // The level is added only after the server has the savepoint; a failure here dooms the
    // enclosing level instead.
    ExecSql(QStringLiteral("savepoint ") + name);
    Level l;
    l.savepoint = name;
    levels_.push_back(std::move(l));
    return int(levels_.size()) - 1;
}

void TDBBaseMan::releaseSavepoint(int level)
{
    // Only the innermost savepoint can be released. Any other number, or a transaction that has
    // ended, is passed over.
    if (!inTransaction_ || level <= 0 || level != int(levels_.size()) - 1)
        return;
    if (levels_.back().doomed) {
        rollbackToSavepoint(level);
        fail(QStringLiteral("Частта от записа е отменена: една от стъпките ѝ не успя"));
    }
    // Run before the level is removed, so a failure still finds its notices in levels_.
    ExecSql(QStringLiteral("release savepoint ") + levels_.back().savepoint);
    // Released, its writes belong to the enclosing level and end with it.
    Level done = std::move(levels_.back());
    levels_.pop_back();
    for (Notice& n : done.notices)
        levels_.back().notices.push_back(std::move(n));
}

void TDBBaseMan::rollbackToSavepoint(int level)
{
    if (!inTransaction_ || level <= 0 || level != int(levels_.size()) - 1)
        return;
    // Removed first, so that a failure of the statements below dooms the enclosing level and not
    // the one being undone.
    Level undone = std::move(levels_.back());
    levels_.pop_back();
    try {
        ExecSql(QStringLiteral("rollback to savepoint ") + undone.savepoint);
        // Rolling back to a savepoint leaves the savepoint itself standing, so it is released as
        // well and its name becomes free.
        ExecSql(QStringLiteral("release savepoint ") + undone.savepoint);
    } catch (...) {
        // The enclosing level cannot go on either.
        doomInnermost();
    }
    // The writes do not stand whether or not the statements above succeeded, so the notices hear
    // false either way.
    settle(undone.notices, false);
}

void TDBBaseMan::setStatementLimit(int ms)
{
    // In a failed transaction the server refuses it; its rollback takes
    // back what was set inside it anyway.
    if (conn_ && !transactionLost_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INERROR)
        ExecSql(QStringLiteral("select set_config('statement_timeout', '%1', false)").arg(ms));
    // Remembered even when it could not be sent: awaitSocket reads it for its own limit, and
    // connect writes it into the next session.
    statementLimitMs_ = ms;
}

// Keeps the limit found here, not the standard one, so nested objects each return to what was in
// force before them.
TLongStatement::TLongStatement(TDBBaseMan& db) : db_(db), saved_(db.statementLimitMs_)
{
    db_.setStatementLimit(db_.limits_.LongStatementTimeoutMs);
}

TLongStatement::~TLongStatement()
{
    try {
        db_.setStatementLimit(saved_);
    } catch (...) {
        // A session that is gone takes the usual limit when it connects again.
        db_.statementLimitMs_ = saved_;
    }
}

// Gives the name back unchanged when it is a letter or underscore followed by up to 62 letters,
// digits or underscores, and raises otherwise. A name with a schema, such as a.b, is refused for
// its dot.
QString CheckedIdentifier(const QString& name)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!ident.match(name).hasMatch())
        throw EProgramError(QStringLiteral("Невалидно име на таблица или колона: %1").arg(name));
    return name;
}

// Puts a backslash, the default escape sign of LIKE, before each character with a meaning in
// patterns: a_b% becomes a\_b\%. The result is meant to be bound as a parameter; quotes are not
// treated.
QString EscapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString TDBBaseMan::addprmval(TParams& params, const QString& column, TFieldType type, const QVariant& value,
                              int mode)
{
    // The serial keeps names apart, so one column can appear in several conditions of a statement,
    // each with its own value.
    const QString name = QStringLiteral("prm_%1_%2").arg(column).arg(++paramSerial_);
    if (IsTextType(type) && mode != mmEquals) {
        QString pattern = EscapeLike(value.toString());
        // The text "ab" is bound as ab% for a match at the beginning and as %ab% for the other
        // pattern mode, with the condition "name ilike $1". Types other than text compare by
        // equality whatever the mode.
        pattern = mode == mmBegins ? pattern + QStringLiteral("%") : QStringLiteral("%") + pattern + QStringLiteral("%");
        QString ph = addprmvalPNM(params, name, ftString, pattern);
        return QStringLiteral("%1 ilike %2").arg(column, ph);
    }
    QString ph = addprmvalPNM(params, name, type, value);
    return QStringLiteral("%1=%2").arg(column, ph);
}

QString TDBBaseMan::addprmvalPNM(TParams& params, const QString& name, TFieldType type, const QVariant& value)
{
    // The position Add returns decides the number in the placeholder, so parameters must not be
    // reordered afterwards.
    return TParams::Placeholder(params.Add(name, type, value));
}

void TDBBaseMan::addUpdParams(TParams& params, QString& cols, QString& vals, const QString& column,
                              TFieldType type, const QVariant& value)
{
    cols += QStringLiteral(",") + column;
    vals += QStringLiteral(",") + addprmvalPNM(params, QStringLiteral("upd_") + column, type, value);
}

QString TDBBaseMan::SQLBetween(const QString& column, const QString& low, const QString& high)
{
    // Both ends belong to the range.
    return QStringLiteral("(%1 between %2 and %3)").arg(column, low, high);
}

QString TDBBaseMan::CurrentRole()
{
    return GetDS(QString(), QStringLiteral("select session_user"))->Fields(0).AsString();
}

// Picks one of three roles: opens the transaction, joins the one already open, or sets a savepoint
// inside it. If this raises, no guard exists and its destructor does not run.
TTransactionGuard::TTransactionGuard(TDBBaseMan& db, TTxNesting nesting) : db_(db)
{
    if (!db_.InTransaction() || nesting == txOwn) {
        db_.starttransaction();   // raises for txOwn when one is open
        role_ = rOuter;
    } else if (nesting == txJoin) {
        role_ = rJoined;
    } else {
        level_ = db_.openSavepoint();
        role_ = rSavepoint;
    }
}

TTransactionGuard::~TTransactionGuard()
{
    // Without a Commit, as when an exception passes through, the work is undone in the way the
    // role allows.
    if (done_)
        return;
    try {
        switch (role_) {
        case rOuter:
            db_.rollback();
            break;
        case rJoined:
            // The part joined cannot be undone alone: the whole transaction is.
            db_.doomInnermost();
            break;
        case rSavepoint:
            db_.rollbackToSavepoint(level_);
            break;
        }
    } catch (...) {
        // The connection may be gone; nothing more can be undone here.
    }
}

void TTransactionGuard::Commit()
{
    // Set before the work, because a failing commit or release cleans up after itself and the
    // destructor must not undo a second time.
    done_ = true;
    switch (role_) {
    case rOuter:
        db_.commit();
        break;
    case rJoined:
        // Nothing is sent: whether the joined part stands is decided by the guard that opened the
        // transaction.
        break;
    case rSavepoint:
        db_.releaseSavepoint(level_);
        break;
    }
}

} // namespace tbx
