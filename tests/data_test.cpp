#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/ConnectionStrings.h"
#include "data/JetStatement.h"
#include "data/Query.h"

using namespace kelvara::data;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temp directory, removed with everything in it.
class TempDir {
  public:
    explicit TempDir(const std::string& inner = "") {
        std::string pattern = (fs::temp_directory_path() / "kelvara-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        path_ = inner.empty() ? root_ : root_ / inner;
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path root_;
    fs::path path_;
};

void MakeDatabase(const std::string& path, const std::string& script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Days stored as yyyy-MM-dd text under a unique index, inserted out of order; one null value.
constexpr const char* kBirthScript = R"sql(
    CREATE TABLE huangdao (gn TEXT NOT NULL, nn TEXT, suici TEXT, pzbj TEXT, extra INTEGER);
    CREATE UNIQUE INDEX huangdao_gn ON huangdao (gn);
    INSERT INTO huangdao VALUES ('2024-02-05', '农历腊月廿六', '癸卯年 甲寅月 庚寅日', '庚不经络 寅不祭祀', 4);
    INSERT INTO huangdao VALUES ('2024-01-05', '  农历冬月廿四 星期五  ', '癸卯年 甲子月 戊辰日', NULL, 2);
    INSERT INTO huangdao VALUES ('2024-01-04', '农历冬月廿三', '癸卯年 甲子月 丁卯日', '丁不剃头 卯不穿井', 1);
    INSERT INTO huangdao VALUES ('2024-01-06', '农历冬月廿五', '癸卯年 乙丑月 己巳日', '己不破券 巳不远行', 3);
)sql";

constexpr const char* kDreamScript = R"sql(
    CREATE TABLE shouji (num TEXT, title TEXT, jx TEXT, content TEXT);
    INSERT INTO shouji VALUES ('21', '明月光照', '吉', '独立权威');
    INSERT INTO shouji VALUES ('0', '万物归元', '吉', NULL);
    INSERT INTO shouji VALUES ('it''s', 'quoted', '凶', 'q');
)sql";

std::string Connection(const std::string& path) {
    return "Provider=SQLite;Data Source=" + path + ";Persist Security Info=True";
}

// Opens `sql` against the file and returns the DataError text ("" when it opened).
std::string OpenError(Query& query, const std::string& path, const std::string& sql) {
    query.SetConnectionString(Connection(path));
    query.SetSql(sql);
    try {
        query.Open();
    } catch (const DataError& e) {
        EXPECT_FALSE(query.IsOpen());
        return e.what();
    }
    return "";
}

std::map<std::string, std::string> Snapshot(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (!entry.is_regular_file()) {
            files[entry.path().filename().string()] = "<not a file>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class QueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeDatabase(birth_, kBirthScript);
        MakeDatabase(dream_, kDreamScript);
    }
    TempDir dir_;
    std::string birth_ = dir_.File(kBirthFile);
    std::string dream_ = dir_.File(kDreamFile);
    Query query_;
};

}  // namespace

TEST(ConnectionStrings, CarryTheDirectoryUnchangedWithTwoSlashesBeforeTheFile) {
    SetProgramDirectoryForTesting("/opt/黄 历 kelvara/");
    EXPECT_EQ(ProgramDirectory(), "/opt/黄 历 kelvara/");
    EXPECT_EQ(BirthConnectionString(),
              "Provider=SQLite;Data Source=/opt/黄 历 kelvara//VeyoBirth.dll;Persist Security "
              "Info=True");
    EXPECT_EQ(DreamConnectionString(),
              "Provider=SQLite;Data Source=/opt/黄 历 kelvara//dream.dll;Persist Security "
              "Info=True");
    EXPECT_EQ(DataSourcePath(DreamConnectionString()), "/opt/黄 历 kelvara//dream.dll");
    SetProgramDirectoryForTesting("/srv/k");  // the final "/" is added
    EXPECT_EQ(DataSourcePath(BirthConnectionString()), "/srv/k//VeyoBirth.dll");

    SetProgramDirectoryForTesting("");
    const auto exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(ProgramDirectory(), exe.parent_path().string() + "/");
    EXPECT_EQ(BirthConnectionString(), "Provider=SQLite;Data Source=" + exe.parent_path().string() +
                                           "//VeyoBirth.dll;Persist Security Info=True");
}

TEST(ConnectionStrings, DataSourcePathReadsTheDataSourceField) {
    const std::pair<const char*, const char*> cases[] = {
        {"Provider=SQLite;Data Source=/a/b.dll;Persist Security Info=True", "/a/b.dll"},
        {"Provider=SQLite; data source =/a b/b.dll;", "/a b/b.dll"},
        {"Data Source=/x;y/z//dream.dll;Persist Security Info=True", "/x;y/z//dream.dll"},
        {"Data Source=/x;y=z/k//dream.dll;Persist Security Info=True", "/x;y=z/k//dream.dll"},
        {"Provider=SQLite;Persist Security Info=True", ""},
        {"Data Source=;Provider=SQLite", ""},
        {"", ""},
    };
    for (const auto& [connection, path] : cases) {
        EXPECT_EQ(DataSourcePath(connection), path) << connection;
    }
}

TEST_F(QueryTest, FindsTheDayWhateverItsLeadingZeros) {
    for (const char* day : {"2024-01-05", "2024-1-5", "2024-01-5", "02024-1-05"}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(OpenError(query_, birth_,
                            std::string("Select top 1 * from huangdao where gn = #") + day + "#"),
                  "");
        ASSERT_TRUE(query_.HasRows());
        EXPECT_EQ(query_.RowCount(), 1u);
        EXPECT_EQ(query_.FieldByName("gn"), "2024-01-05");
        EXPECT_EQ(query_.FieldByName("NN"), "  农历冬月廿四 星期五  ");  // untrimmed, any case
        EXPECT_EQ(query_.FieldByName("pzbj"), "");                       // null
        EXPECT_EQ(query_.Field(4), "2");                                 // integer as text
        EXPECT_EQ(query_.Field(5), "");
        EXPECT_EQ(query_.ColumnNames(),
                  (std::vector<std::string>{"gn", "nn", "suici", "pzbj", "extra"}));
    }
    query_.Next();
    EXPECT_TRUE(query_.Eof());
    EXPECT_EQ(query_.FieldByName("nn"), "");
    query_.Next();  // stays past the end
    EXPECT_TRUE(query_.Eof());
}

TEST_F(QueryTest, DayWithoutRowGivesAnEmptyResultAndKnownColumnsReadEmpty) {
    EXPECT_EQ(OpenError(query_, birth_, "select top 1 * from huangdao where gn = #2035-1-1#"), "");
    EXPECT_TRUE(query_.IsOpen());
    EXPECT_FALSE(query_.HasRows());
    EXPECT_TRUE(query_.Eof());
    EXPECT_EQ(query_.FieldByName("nn"), "");
    EXPECT_EQ(query_.Field(0), "");
    EXPECT_THROW(query_.FieldByName("nosuch"), DataError);
}

TEST_F(QueryTest, RangeComesInOrder) {
    EXPECT_EQ(OpenError(query_, birth_,
                        "select * from huangdao where gn between #2024-1-4# and #2024-2-05# "
                        "order by gn"),
              "");
    std::vector<std::string> days;
    for (; !query_.Eof(); query_.Next()) {
        days.push_back(query_.FieldByName("gn"));
    }
    EXPECT_EQ(days,
              (std::vector<std::string>{"2024-01-04", "2024-01-05", "2024-01-06", "2024-02-05"}));
    EXPECT_EQ(OpenError(query_, birth_,
                        "SELECT TOP 2 * FROM huangdao WHERE gn BETWEEN #2024-1-5# AND "
                        "#2024-12-31# ORDER BY gn"),
              "");
    EXPECT_EQ(query_.RowCount(), 2u);
    EXPECT_EQ(query_.FieldByName("gn"), "2024-01-05");
}

TEST_F(QueryTest, ReadsColumnsByPositionAndBindsTextValues) {
    EXPECT_EQ(OpenError(query_, dream_, "select title,jx,content from shouji where num = '21'"),
              "");
    EXPECT_EQ(query_.Field(0), "明月光照");
    EXPECT_EQ(query_.Field(1), "吉");
    EXPECT_EQ(query_.Field(2), "独立权威");
    EXPECT_EQ(query_.Field(3), "");

    EXPECT_EQ(OpenError(query_, dream_, "select title , content from shouji where num='0'"), "");
    EXPECT_EQ(query_.Field(0), "万物归元");
    EXPECT_EQ(query_.Field(1), "");  // null

    EXPECT_EQ(OpenError(query_, dream_, "select jx from shouji where num = 'it''s'"), "");
    EXPECT_EQ(query_.Field(0), "凶");

    // A value is data, never SQL: the quote trick finds no row instead of every row.
    EXPECT_EQ(OpenError(query_, dream_, "select title from shouji where num = ''' or ''1''=''1'"),
              "");
    EXPECT_FALSE(query_.HasRows());
    EXPECT_EQ(query_.Field(0), "");
}

TEST_F(QueryTest, CloseAndNewTextDiscardTheResult) {
    query_.Close();  // closed already: harmless
    EXPECT_EQ(OpenError(query_, dream_, "select title from shouji where num = '21'"), "");
    query_.Close();
    query_.Close();
    EXPECT_FALSE(query_.IsOpen());
    EXPECT_EQ(query_.Field(0), "");
    EXPECT_EQ(OpenError(query_, dream_, "select title from shouji where num = '21'"), "");
    query_.ClearSql();
    EXPECT_FALSE(query_.IsOpen());
    EXPECT_EQ(query_.Sql(), "");
    // A failed open leaves the query closed, not holding the previous result.
    EXPECT_EQ(OpenError(query_, dream_, "select title from shouji where num = '21'"), "");
    EXPECT_NE(OpenError(query_, dream_, "select title from shouji where num = 21"), "");
    EXPECT_FALSE(query_.HasRows());
}

TEST_F(QueryTest, MissingTableOrColumnNamesFileAndCause) {
    const auto table = OpenError(query_, dream_, "select * from huangdao where gn = #2024-1-5#");
    EXPECT_NE(table.find(dream_), std::string::npos) << table;
    EXPECT_NE(table.find("数据表 “huangdao” 不存在"), std::string::npos) << table;

    const auto column = OpenError(query_, dream_, "select title,zz from shouji where num = '1'");
    EXPECT_NE(column.find(dream_), std::string::npos) << column;
    EXPECT_NE(column.find("字段 “zz” 不存在"), std::string::npos) << column;

    // A table without pzbj: select * works, reading the column fails naming file and column.
    MakeDatabase(dir_.File("old.dll"),
                 "CREATE TABLE huangdao (gn TEXT, nn TEXT);"
                 "INSERT INTO huangdao VALUES ('2024-01-05', 'x');");
    EXPECT_EQ(OpenError(query_, dir_.File("old.dll"),
                        "select top 1 * from huangdao where gn = #2024-1-5#"),
              "");
    EXPECT_EQ(query_.FieldByName("nn"), "x");
    try {
        query_.FieldByName("pzbj");
        ADD_FAILURE() << "pzbj read from a table without it";
    } catch (const DataError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(dir_.File("old.dll")), std::string::npos) << text;
        EXPECT_NE(text.find("pzbj"), std::string::npos) << text;
    }
}

TEST_F(QueryTest, BrokenOrMissingFilesAreErrorsAndNothingIsCreated) {
    const std::string sql = "select title from shouji where num = '1'";
    {
        std::ofstream(dir_.File("text.dll")) << std::string(4000, 'x') << "\nnot a database\n";
        std::ofstream(dir_.File("empty.dll"));
        fs::create_directory(dir_.File("folder.dll"));
    }
    const struct {
        std::string file;
        const char* cause;
    } cases[] = {
        {"absent/VeyoBirth.dll", "文件不存在"},
        {"VeyoBirth.dll.missing", "文件不存在"},
        {"text.dll", "不是 SQLite 数据文件"},
        {"empty.dll", "文件是空的"},
        {"folder.dll", "目录"},
    };
    const auto before = Snapshot(dir_.Path());
    for (const auto& c : cases) {
        const auto path = dir_.File(c.file);
        const auto text = OpenError(query_, path, sql);
        EXPECT_EQ(text.rfind("无法打开数据文件 " + path + "：", 0), 0u) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
    }
    EXPECT_EQ(Snapshot(dir_.Path()), before);
    EXPECT_FALSE(fs::exists(dir_.File("absent")));

    const auto none = OpenError(query_, "", sql);
    EXPECT_NE(none.find("Data Source"), std::string::npos) << none;
}

TEST_F(QueryTest, UnreadableFileIsAnError) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    fs::permissions(birth_, fs::perms::none);
    const auto text = OpenError(query_, birth_, "select * from huangdao where gn = #2024-1-5#");
    fs::permissions(birth_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(text.find(birth_), std::string::npos) << text;
    EXPECT_NE(text.find("权限"), std::string::npos) << text;
}

TEST_F(QueryTest, LookupsLeaveTheFilesAndTheirDirectoryUntouched) {
    // Also while another connection holds a write lock: nothing waits or fails.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(birth_.c_str(), &writer), SQLITE_OK);
    const auto before = Snapshot(dir_.Path());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(OpenError(query_, birth_, "select top 1 * from huangdao where gn = #2024-1-5#"),
                  "");
        EXPECT_EQ(OpenError(query_, dream_, "select title,jx,content from shouji where num = '21'"),
                  "");
        EXPECT_NE(OpenError(query_, birth_, "select * from nosuch where gn = #2024-1-5#"), "");
    }
    EXPECT_EQ(Snapshot(dir_.Path()), before);
    sqlite3_close(writer);
}

TEST(QueryPaths, BlanksChineseAndUriCharactersInTheDirectory) {
    TempDir dir("黄历 数据/a?b#c%20d");
    MakeDatabase(dir.File(kBirthFile), kBirthScript);
    SetProgramDirectoryForTesting(dir.Path().string());
    Query query;
    query.SetConnectionString(BirthConnectionString());
    SetProgramDirectoryForTesting("");
    query.SetSql("Select top 1 * from huangdao where gn = #2024-2-5#");
    query.Open();
    EXPECT_EQ(query.FieldByName("nn"), "农历腊月廿六");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(JetStatement, BuildsQuotedSqlWithBoundValues) {
    const struct {
        const char* text;
        const char* sql;
        std::vector<std::string> values;
    } cases[] = {
        {"Select top 1 * from huangdao where gn = #2024-1-5#",
         R"(SELECT * FROM "huangdao" WHERE "gn" = ?1 LIMIT 1)",
         {"2024-01-05"}},
        {"select title,jx,content from shouji where num = '21'",
         R"(SELECT "title", "jx", "content" FROM "shouji" WHERE "num" = ?1)",
         {"21"}},
        {"\tSELECT*FROM T\nWHERE c=#1-1-1# ",
         R"(SELECT * FROM "T" WHERE "c" = ?1)",
         {"0001-01-01"}},
        {"select * from huangdao where gn between #2024-1-1# and #2024-12-31# order by gn",
         R"(SELECT * FROM "huangdao" WHERE "gn" BETWEEN ?1 AND ?2 ORDER BY "gn")",
         {"2024-01-01", "2024-12-31"}},
        {"select top 10 a from t where b = '' order by a",
         R"(SELECT "a" FROM "t" WHERE "b" = ?1 ORDER BY "a" LIMIT 10)",
         {""}},
        {"select a from t where b = '''; drop table t; --'",
         R"(SELECT "a" FROM "t" WHERE "b" = ?1)",
         {"'; drop table t; --"}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseJetStatement(c.text);
        EXPECT_EQ(parsed.sql, c.sql) << c.text;
        EXPECT_EQ(parsed.values, c.values) << c.text;
    }
}

TEST(JetStatement, RefusesEverythingElse) {
    for (const char* bad : {
             "",
             "select",
             "delete from huangdao where gn = #2024-1-5#",
             "update shouji set jx = '凶' where num = '1'",
             "select * from huangdao",
             "select * from huangdao where gn = #2024-1-5#;",
             "select * from huangdao where gn = #2024-1-5#; drop table huangdao",
             "select * from huangdao where gn = #2024-1-5# -- x",
             "select * from huangdao where gn = #2024-1-5# /* x */",
             "select * from huangdao where gn = #2024-1-5# union select * from sqlite_master "
             "where name = 'x'",
             "select * from huangdao where gn = #2024-1-5# or 1 = 1",
             "select * from huangdao where gn = '1' or '1'='1'",
             "select * from huangdao where gn = 2024",
             "select * from huangdao where gn = \"x\"",
             "select * from huangdao where gn = #2024-2-30#",
             "select * from huangdao where gn = #2024/1/5#",
             "select * from huangdao where gn = # 2024-1-5 #",
             "select * from huangdao where gn = #2024-1-5",
             "select title from shouji where num = '21",
             "select title from shouji where num = 'a'b'",
             "select top 0 * from t where a = '1'",
             "select top -1 * from t where a = '1'",
             "select top 99999999999 * from t where a = '1'",
             "select top 1x * from t where a = '1'",
             "select top * from t where a = '1'",
             "select \"a\" from t where a = '1'",
             "select [a] from t where a = '1'",
             "select a, from t where a = '1'",
             "select a,* from t where a = '1'",
             "select count(*) from t where a = '1'",
             "select * from main.t where a = '1'",
             "select * from t1, t2 where a = '1'",
             "select * from from where a = '1'",
             "select * from t where 1a = '1'",
             "select * from 表 where a = '1'",
             "select * from t where a between #2024-1-1# #2024-1-2#",
             "select * from t where a between #2024-1-1# and",
             "select * from t where a = '1' order gn",
             "select * from t where a = '1' order by",
             "select * from t where a = '1' order by gn desc",
             "select * from t where a = '1' limit 1",
         }) {
        try {
            const auto parsed = ParseJetStatement(bad);
            ADD_FAILURE() << "accepted: " << bad << " as " << parsed.sql;
        } catch (const StatementError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("不支持的查询语句：" + std::string(bad), 0), 0u)
                << e.what();
        }
    }
    EXPECT_THROW(ParseJetStatement(std::string_view("select * from t where a = '1'\0", 30)),
                 StatementError);
}

TEST_F(QueryTest, RefusedStatementNamesTheFileAndTouchesNothing) {
    const auto before = Snapshot(dir_.Path());
    const auto text =
        OpenError(query_, birth_, "select * from huangdao where gn = #2024-1-5#; drop table x");
    EXPECT_EQ(text.rfind("无法查询数据文件 " + birth_ + "：不支持的查询语句：", 0), 0u) << text;
    EXPECT_EQ(Snapshot(dir_.Path()), before);
}
