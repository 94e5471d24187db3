// Numbers in SQL text are written with '.', whatever decimal separator the
// process settings hold: SQL text is built with FormatSql, and the locale
// Format is kept for texts a person reads. This test reads every C++ source of
// the checkout and names, file:line, each place where the locale routines help
// build SQL text. It reads sources, so it also holds for code that no other
// test runs and for every plug-in folder added later.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Comments and character literals give no token. Escapes in an ordinary string stay as written,
// with their backslashes.
struct Token {
    enum Kind { Ident, String, Punct, Number };
    Kind kind;
    QString text;   // a string literal's contents, without quotes and prefix
    int line;
};

// isLetter also accepts letters outside ASCII, so Cyrillic words count as identifiers.
bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A small C++ tokenizer: enough to tell calls apart from comments and from
// the insides of string literals (raw ones too).
std::vector<Token> Tokenize(const QString& src)
{
    // A single pass from left to right: each branch consumes one construct, moves i past it and
    // goes back to the top. Comments are tested before punctuation, or their slashes would come
    // out as tokens.
    std::vector<Token> out;
    int line = 1;
    const int n = int(src.size());
    int i = 0;
    // Past the end this gives a null character, so the branches can look ahead without a bounds
    // check.
    auto at = [&](int k) { return k < n ? src[k] : QChar(); };
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('/')) {
            // Stops on the newline without consuming it, so that the main loop counts it.
            while (i < n && src[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(src[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/'))) {
                // The main loop never sees newlines inside a block comment, so they are counted
                // here to keep later line numbers right.
                if (src[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (identStart(c)) {
            int j = i;
            while (j < n && identChar(src[j]))
                ++j;
            const QString word = src.mid(i, j - i);
            static const QSet<QString> stringPrefixes = {"u8", "u", "U", "L"};
            static const QSet<QString> rawPrefixes = {"R", "u8R", "uR", "UR", "LR"};
            // The prefix has to touch the quote, so a variable that is merely called R stays an
            // identifier.
            if (at(j) == QLatin1Char('"') && rawPrefixes.contains(word)) {
                // R"delim( ... )delim"
                const int open = int(src.indexOf(QLatin1Char('('), j));
                // The delimiter is whatever stands between the quote and the bracket. For
                // R"src(a)src" it is src, and the literal ends only at )src", so quotes and
                // brackets in the body do not close it.
                const QString delim = src.mid(j + 1, open - j - 1);
                const QString close = QLatin1Char(')') + delim + QLatin1Char('"');
                const int end = int(src.indexOf(close, open));
                const int stop = end < 0 ? n : end;
                // The token keeps the line on which the literal starts, while line moves on by the
                // newlines in its body.
                const int startLine = line;
                const QString body = src.mid(open + 1, stop - open - 1);
                line += int(body.count(QLatin1Char('\n')));
                out.push_back({Token::String, body, startLine});
                i = end < 0 ? n : end + int(close.size());
                continue;
            }
            if (at(j) == QLatin1Char('"') && stringPrefixes.contains(word)) {
                // Only the prefix is dropped; the next round starts at the quote and reads the
                // literal as an ordinary one.
                i = j;   // the literal itself follows
                continue;
            }
            out.push_back({Token::Ident, word, line});
            i = j;
            continue;
        }
        if (c.isDigit()) {
            int j = i;
            // Takes in forms such as 0x1F, 1.5f and 1'000. Accepting the quote here keeps a digit
            // separator from being read as the start of a character literal.
            while (j < n && (identChar(src[j]) || src[j] == QLatin1Char('.') || src[j] == QLatin1Char('\'')))
                ++j;
            out.push_back({Token::Number, src.mid(i, j - i), line});
            i = j;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            int j = i + 1;
            QString body;
            while (j < n && src[j] != c && src[j] != QLatin1Char('\n')) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (src[j] == QLatin1Char('\\') && j + 1 < n) {
                    body += src[j];
                    ++j;
                }
                body += src[j];
                ++j;
            }
            // A character literal is read but not kept, so a bracket, quote or semicolon inside
            // one cannot upset the bracket and statement search in Scan.
            if (c == QLatin1Char('"'))
                out.push_back({Token::String, body, line});
            i = j + 1;
            continue;
        }
        // These pairs become one token, so Scan can recognise a qualified name or a member call by
        // looking at a single neighbour.
        if ((c == QLatin1Char(':') && at(i + 1) == QLatin1Char(':')) || (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('>'))) {
            out.push_back({Token::Punct, src.mid(i, 2), line});
            i += 2;
            continue;
        }
        out.push_back({Token::Punct, QString(c), line});
        ++i;
    }
    return out;
}

// Words and pieces that only SQL text has (every text a user reads is Bulgarian).
bool LooksLikeSql(const QString& text)
{
    // The last alternative finds a comparison with a placeholder where no keyword is present: "
    // da_purpose=%d" matches by name, '=' and '%'. A bare "%d,%d" does not match and is left to
    // the name check on the statement.
    static const QRegularExpression sql(
        QStringLiteral("\\b(select|insert|update|delete|from|where|join|values|between|like|ilike|limit|union|distinct|and|or)\\b"
                       "|\\b(order|group)\\s+by\\b|\\bis\\s+(not\\s+)?null\\b|\\bin\\s*\\("
                       "|\\b[A-Za-z_][A-Za-z0-9_.]*\\s*(=|<>|<=|>=|<|>)\\s*%"),
        QRegularExpression::CaseInsensitiveOption);
    return sql.match(text).hasMatch();
}

// Names of routines and variables that carry SQL text.
bool SqlName(const QString& ident)
{
    static const QSet<QString> routines = {"ExecSql", "GetDS", "GetQueryParams", "SQLBetween", "addprmval"};
    // The pattern is anchored at both ends, so the whole identifier has to fit: vals matches, but
    // intervals does not.
    static const QRegularExpression names(
        QStringLiteral("^(f?sql\\w*|\\w*_?sql|\\w*Sql|\\w*SQL|stmt\\w*|statement\\w*|\\w*Statement|query|\\w*Query|"
                       "where\\w*|cond|conds|condition\\w*|vals|cols|clause\\w*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return routines.contains(ident) || names.match(ident).hasMatch();
}

// An identifier right before a routine's name normally is a return type, as in "QString Format(".
// After one of these words an expression follows, so "return Format(" is still a call.
bool IsCallKeyword(const QString& ident)
{
    static const QSet<QString> words = {"return", "co_return", "co_yield", "else", "case", "throw", "do"};
    return words.contains(ident);
}

struct Finding {
    int line;
    QString what;
};

// The places of one source text where the locale routines build SQL text.
std::vector<Finding> Scan(const QString& src)
{
    const std::vector<Token> t = Tokenize(src);
    std::vector<Finding> found;
    const int n = int(t.size());
    // Checks the index itself, so callers may pass k - 1 or q - 1 at the very start of the text.
    auto isPunct = [&](int k, const char* p) { return k >= 0 && k < n && t[k].kind == Token::Punct && t[k].text == QLatin1String(p); };
    for (int k = 0; k + 1 < n; ++k) {
        // Identifiers are compared as whole tokens, so FormatSql is never taken for Format.
        if (t[k].kind != Token::Ident || !isPunct(k + 1, "("))
            continue;
        const bool isFormat = t[k].text == QLatin1String("Format");
        const bool isFloat = t[k].text == QLatin1String("FloatToStr");
        if (!isFormat && !isFloat)
            continue;
        if (isPunct(k - 1, ".") || isPunct(k - 1, "->"))
            continue;   // another class's member
        // Steps back over qualifiers to the start of the name. In "QString tbx::Format(" q ends on
        // tbx, and the QString before it shows a definition; in "x = tbx::Format(" an '=' comes
        // before, so it is a call.
        int q = k;
        while (isPunct(q - 1, "::") && q - 2 >= 0 && t[q - 2].kind == Token::Ident)
            q -= 2;
        if (q - 1 >= 0 && t[q - 1].kind == Token::Ident && !IsCallKeyword(t[q - 1].text))
            continue;   // the routine's own declaration or definition
        // the first argument
        int depth = 0;
        // Starts just after the opening bracket and stops at the first comma or closing bracket at
        // depth 0. Commas inside nested brackets are passed over, and those inside a string are
        // part of its token.
        int e = k + 2;
        for (; e < n; ++e) {
            const QString& x = t[e].text;
            if (t[e].kind == Token::Punct && (x == "(" || x == "[" || x == "{"))
                ++depth;
            else if (t[e].kind == Token::Punct && (x == ")" || x == "]" || x == "}")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (t[e].kind == Token::Punct && x == "," && depth == 0)
                break;
        }
        static const QSet<QString> wrappers = {"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString",
                                               "QStringView", "fromUtf8", "fromLatin1", "tr"};
        // The format counts as a literal only if its tokens are strings, known wrappers, round
        // brackets or "::". A variable, number or operator clears the flag, as in
        // Format(r.Statement, ...). Adjacent string pieces are joined in text, so a keyword in a
        // later piece is seen too.
        bool literal = true;
        bool anyString = false;
        QString text;
        for (int a = k + 2; a < e; ++a) {
            if (t[a].kind == Token::String) {
                anyString = true;
                text += t[a].text;
            } else if (t[a].kind == Token::Ident && !wrappers.contains(t[a].text)) {
                literal = false;
            } else if (t[a].kind == Token::Number) {
                literal = false;
            } else if (t[a].kind == Token::Punct && !(t[a].text == "(" || t[a].text == ")" || t[a].text == "::")) {
                literal = false;
            }
        }
        // An argument without any string, such as an empty QString(), is not a literal format
        // either.
        literal = literal && anyString;
        // the statement around the call
        int s = k;
        // Going back, any brace or semicolon ends the statement; going forward, only a semicolon
        // does, so that the braces of an argument list do not cut it short.
        while (s > 0 && !(isPunct(s - 1, ";") || isPunct(s - 1, "{") || isPunct(s - 1, "}")))
            --s;
        int f = k;
        while (f < n && !isPunct(f, ";"))
            ++f;
        bool sqlStatement = false;
        // One SQL-like name anywhere in the statement is enough: in "vals += Format(",%d", {p});"
        // the text gives nothing away, but vals does.
        for (int a = s; a < f && !sqlStatement; ++a) {
            if (t[a].kind == Token::Ident && SqlName(t[a].text))
                sqlStatement = true;
            // FloatToStr has no format of its own to judge, so the strings around it are examined:
            // "update t set v=" + FloatToStr(x) is caught this way.
            if (isFloat && t[a].kind == Token::String && LooksLikeSql(t[a].text))
                sqlStatement = true;
        }
        if (isFloat) {
            if (sqlStatement)
                found.push_back({t[k].line, QStringLiteral("FloatToStr writes the process decimal separator into SQL text; use SqlFloat")});
            continue;
        }
        // At most one finding is made for each call. A format that is not a literal is named
        // wherever the call stands, even for a label, because its text cannot be judged here.
        if (!literal)
            found.push_back({t[k].line, QStringLiteral("Format with a format that is not a literal: SQL text is built with FormatSql, "
                                                       "a text for a person with a literal format")});
        else if (LooksLikeSql(text))
            found.push_back({t[k].line, QStringLiteral("Format builds SQL text \"%1\"; use FormatSql").arg(text.simplified())});
        else if (sqlStatement)
            found.push_back({t[k].line, QStringLiteral("Format in a statement that builds SQL text; use FormatSql")});
    }
    return found;
}

QString SourceRoot()
{
    // An unset variable and an empty one both give an empty string, which the caller has to check.
    const QByteArray dir = qgetenv("TOBRIX_SOURCE_DIR");
    return dir.isEmpty() ? QString() : QString::fromLocal8Bit(dir);
}

} // namespace

TEST(SqlFormatUse, TheScanTellsSqlFromTextsForPeople)
{
    struct Case {
        const char* name;
        const char* src;
        // One entry for each expected finding, in source order; an empty list means the text must
        // pass without any.
        std::vector<int> lines;   // the lines named
    };
    // The samples sit inside string literals, so a scan of this very source sees each as a single
    // string token and not as calls. For a call spread over several lines the expected line is
    // that of the routine's name, not that of the keyword.
    const std::vector<Case> cases = {
        {"statement in a literal", R"src(db->ExecSql(Format("delete from t where id=%d", {id}));)src", {1}},
        {"wrapped literal, qualified", R"src(x = tbx::Format(QStringLiteral("Select a from b"), {1});)src", {1}},
        {"returned", R"src(return Format("%s and (a=%d)", {c, 1});)src", {1}},
        {"keyword in a later piece, later line", "int a;\nq = Format(QStringLiteral(\"first piece \"\n  \"where x=%d\"),\n {1});", {2}},
        {"comparison without a keyword", R"src(s += Format(" da_purpose=%d", {p});)src", {1}},
        {"value list into a SQL variable", R"src(QString vals = Format(QStringLiteral("%d,%d"), {a, b});)src", {1}},
        {"value list added to one", R"src(vals += Format(",%d", {p});)src", {1}},
        {"format held in a member", R"src(o.sql = Format(r.Statement, {ph, id});)src", {1}},
        {"format held in a variable for a label", R"src(label->setText(Format(pattern, {n}));)src", {1}},
        {"raw string", "a = Format(R\"(select * from t where a=%d)\", {1});", {1}},
        {"float into a statement", R"src(db.ExecSql("update t set v=" + FloatToStr(x));)src", {1}},
        {"text for a person", R"src(grp->setTitle(Format(QStringLiteral("Нарушени точки бр. - %d"), {n}));)src", {}},
        {"summary of a search", R"src(S += Format(QStringLiteral("; съставен между %s и %s"), {a, b});)src", {}},
        {"a sum for a person", R"src(lbl->setText(Format("%7.2f лв.", {sum}));)src", {}},
        {"declaration", R"src(QString Format(const QString& fmt, std::initializer_list<TVarRec> args);)src", {}},
        {"definition", R"src(QString tbx::Format(const QString& fmt, std::initializer_list<TVarRec> args) { return x; })src", {}},
        {"the SQL formatter", R"src(db->ExecSql(FormatSql("delete from t where id=%d", {id}));)src", {}},
        {"in a comment", "// Format(\"select %d\", {1});\n/* Format(\"delete from t\", {1}); */", {}},
        {"inside a string", R"src(s = "Format(\"select 1\")";)src", {}},
        {"another class's member", R"src(s = obj.Format("select %d");)src", {}},
        {"a float shown", R"src(ed->setText(FloatToStr(x));)src", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> lines;
        for (const Finding& f : Scan(QString::fromUtf8(c.src)))
            lines.push_back(f.line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(SqlFormatUse, NoSourceBuildsSqlWithTheLocaleFormat)
{
    const QString root = SourceRoot();
    // Without a root the walk would have nothing meaningful to read, so the test fails here
    // instead of passing unnoticed. The next check makes sure that the folder really is the
    // checkout.
    ASSERT_FALSE(root.isEmpty()) << "TOBRIX_SOURCE_DIR is not set";
    ASSERT_TRUE(QFileInfo(root + "/platform/rtl/SysUtils.h").exists()) << root.toStdString();
    QStringList report;
    int files = 0;
    QDirIterator it(root, {"*.cpp", "*.h", "*.hpp", "*.cc", "*.cxx"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        // build folders and hidden folders hold no source of ours
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (top.startsWith(QLatin1String("build")) || top.startsWith(QLatin1Char('.')) || rel.contains(QLatin1String("/.")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const Finding& f : Scan(QString::fromUtf8(file.readAll())))
            report << QStringLiteral("%1:%2: %3").arg(rel).arg(f.line).arg(f.what);
    }
    // Guards against a walk that finds next to nothing, for then the report would be empty for the
    // wrong reason.
    EXPECT_GT(files, 50);
    // Findings are collected over all sources and printed together, so one run shows every place
    // to change.
    EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('\n')).toStdString();
}
