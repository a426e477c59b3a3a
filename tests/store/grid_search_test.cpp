/*
 * Drives GridSearch with real key clicks on a QTableView that shows a DataSource through a
 * DataSourceModel, over a temporary year database that each test fills. LookUpGrid builds that
 * stack in a fixed order: the rows are read first, then the model is made and set on the view,
 * then the search is attached to both. Finally the view is shown and focused so that key clicks
 * reach it. Tests read the result from the search's caption, the DataSource's current row and the
 * view's current index, and these must agree. Type-ahead cases search names in the current column,
 * and digit cases build zero-filled codes in a TraceBuffer that grids can share.
 */
#include "store/ui/grid_search.h"

#include "store/data_source.h"
#include "store/database.h"
#include "store/trace_buffer.h"
#include "store/ui/data_source_model.h"
#include "temp_files.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

// A key as the grid receives it; keypad digits carry the keypad modifier.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Keypad digits differ from top-row digits only by this modifier, and the tests expect the search
// to accept both.
Key keypad(Qt::Key key) {
    return {key, Qt::KeypadModifier};
}

// A look-up grid as an area lays it over its window: a view on a data source with the search.
class LookUpGrid {
public:
    LookUpGrid(const QString &path, const RowSource &rows, const QList<GridColumn> &columns = {})
        : data(path, rows) {
        // The rows must be read before the model is built on them. A failed read is recorded, but
        // the grid is still built.
        EXPECT_TRUE(data.refresh());
        model = std::make_unique<DataSourceModel>(data, columns);
        view.setModel(model.get());
        // The search is made with new and not deleted here. The pointer is kept so tests can read
        // its caption and spy on its signals.
        search = new GridSearch(&view, model.get());
        view.resize(400, 300);
        // The view must be visible and hold focus for QTest key clicks to be handled as typing in
        // it.
        view.show();
        view.setFocus();
    }

    void press(const std::vector<Key> &keys) {
        for (const Key &k : keys)
            QTest::keyClick(&view, k.key, k.modifiers);
    }

    // Sets the view's current index to the data's current row in the given column, which picks the
    // column that type-ahead searches without moving the row.
    void selectColumn(int column) { view.setCurrentIndex(model->index(data.position(), column)); }

    QString current(const QString &field) const { return data.value(field).toString(); }
    // Compared against data.position() to show that the view and the data point at the same row.
    int viewRow() const { return view.currentIndex().row(); }

    DataSource data;
    std::unique_ptr<DataSourceModel> model;
    QTableView view;
    GridSearch *search = nullptr;
};

class GridSearchTest : public ::testing::Test {
protected:
    // Each test gets its own year-kind file from TempFiles. The open database is kept so the
    // helpers below can insert rows before a grid reads them.
    void SetUp() override {
        m_path = m_files.make(FileKind::Year);
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        m_db = *db;
    }

    // statcode defaults to "1", the value that the filtered grids below keep.
    void addMember(const QString &idno, const QString &lastname, const QString &statcode = "1") {
        ASSERT_TRUE(m_db.exec("INSERT INTO members (idno, lastname, statcode) VALUES (?, ?, ?)",
                              {idno, lastname, statcode}));
    }

    void addArea(const QString &codes, const QString &description) {
        ASSERT_TRUE(
            m_db.exec("INSERT INTO area (codes, Description) VALUES (?, ?)", {codes, description}));
    }

    void addItem(const QString &itemcode, const QString &itemname) {
        ASSERT_TRUE(m_db.exec("INSERT INTO items (itemcode, itemname) VALUES (?, ?)",
                              {itemcode, itemname}));
    }

    // Stored order is idno order; no name but CRUZ comes first, so a search that finds
    // nothing and a search that goes to the first row cannot be taken for each other.
    void addNames() {
        addMember("000001", "CRUZ");
        addMember("000002", "SALVADOR");
        addMember("000003", "SANTOS");
        addMember("000004", "SANCHEZ");
        addMember("000005", "ABAD");
        // The stored text is S, A, backslash, N, T, I; one case types the backslash as a literal
        // character.
        addMember("000006", "SA\\NTI");
        addMember("000007", "D'ANGELO");
        // The only member with statcode 2, so a filter on statcode 1 leaves it out.
        addMember("000008", "SAXON", "2");
    }

    TempFiles m_files;
    QString m_path;
    Database m_db;
};

// -- type-ahead ------------------------------------------------------------------------------

struct TypeAheadCase {
    const char *name;
    std::vector<Key> keys;
    const char *caption;
    const char *lastname; // the current row afterwards
};

class TypeAheadTest : public GridSearchTest, public ::testing::WithParamInterface<TypeAheadCase> {};

// Each case types keys in the Last Name column of a grid in stored order. It then checks the
// caption, the row reached, and that the view shows that row in column 1.
TEST_P(TypeAheadTest, MovesToTheFirstRowBeginningWithTheCaption) {
    addNames();
    LookUpGrid grid(m_path, {"members"}, {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    grid.selectColumn(1);
    QSignalSpy captions(grid.search, &GridSearch::captionChanged);

    grid.press(GetParam().keys);

    EXPECT_EQ(grid.search->caption(), GetParam().caption);
    EXPECT_EQ(grid.current("lastname"), GetParam().lastname);
    // The grid shows the row that Enter would take, in the column that was searched.
    EXPECT_EQ(grid.viewRow(), grid.data.position());
    EXPECT_EQ(grid.view.currentIndex().column(), 1);
    // The signal check applies only when captionChanged fired at least once; the last emission
    // must carry the final caption.
    if (!captions.isEmpty()) {
        EXPECT_EQ(captions.last().at(0).toString(), GetParam().caption);
    }
}

// Traced on the stored order CRUZ, SALVADOR, SANTOS, SANCHEZ, ABAD, SA\NTI, D'ANGELO, SAXON. SAN
// reaches SANTOS because it is stored before SANCHEZ, and Backspace to SA goes back to SALVADOR. A
// caption with no match, such as SANZ, keeps the row last found, and emptying the caption returns
// to CRUZ. An exclamation mark and Ctrl+A leave the caption as "S".
INSTANTIATE_TEST_SUITE_P(
    Keys, TypeAheadTest,
    ::testing::Values(
        TypeAheadCase{"SAN", {{Qt::Key_S}, {Qt::Key_A}, {Qt::Key_N}}, "SAN", "SANTOS"},
        TypeAheadCase{"BackspaceWidensTheSearch",
                      {{Qt::Key_S}, {Qt::Key_A}, {Qt::Key_N}, {Qt::Key_Backspace}},
                      "SA",
                      "SALVADOR"},
        TypeAheadCase{"DeleteGoesBackToTheFirstRow",
                      {{Qt::Key_S}, {Qt::Key_A}, {Qt::Key_N}, {Qt::Key_C}, {Qt::Key_Delete}},
                      "",
                      "CRUZ"},
        TypeAheadCase{
            "BackspaceToNothingGoesToTheFirstRow", {{Qt::Key_A}, {Qt::Key_Backspace}}, "", "CRUZ"},
        TypeAheadCase{"ShiftedLettersAreCapitals",
                      {{Qt::Key_S, Qt::ShiftModifier}, {Qt::Key_A}, {Qt::Key_N}, {Qt::Key_C}},
                      "SANC",
                      "SANCHEZ"},
        TypeAheadCase{"NoMatchLeavesTheRow",
                      {{Qt::Key_S}, {Qt::Key_A}, {Qt::Key_N}, {Qt::Key_Z}},
                      "SANZ",
                      "SANTOS"},
        TypeAheadCase{"BackslashIsTakenLiterally",
                      {{Qt::Key_S}, {Qt::Key_A}, {Qt::Key_Backslash}},
                      "SA\\",
                      "SA\\NTI"},
        TypeAheadCase{"ApostropheIsData", {{Qt::Key_D}, {Qt::Key_Apostrophe}}, "D'", "D'ANGELO"},
        TypeAheadCase{"KeysOutsideTheSetLeaveTheCaption",
                      {{Qt::Key_S}, {Qt::Key_Exclam}, {Qt::Key_A, Qt::ControlModifier}},
                      "S",
                      "SALVADOR"}),
    [](const auto &info) { return std::string(info.param.name); });

// The grid is ordered by lastname and the I.D. column is searched. Six zeros and fours from both
// key rows build 000004, which is SANCHEZ's idno.
TEST_F(GridSearchTest, TypeAheadSearchesTheCurrentColumnWithDigitsFromBothRows) {
    addNames();
    LookUpGrid grid(m_path, {"members", {}, {}, "lastname"},
                    {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    grid.selectColumn(0);
    grid.press({{Qt::Key_0},
                keypad(Qt::Key_0),
                {Qt::Key_0},
                keypad(Qt::Key_0),
                {Qt::Key_0},
                keypad(Qt::Key_4)});
    EXPECT_EQ(grid.search->caption(), "000004");
    EXPECT_EQ(grid.current("lastname"), "SANCHEZ");
}

// Seven members pass the statcode filter, so after F4 the last row is index 6. F3 and F4 reorder
// by the current column, ascending and descending, and F6 and F5 go to the last and first rows.
// After F5, typing SA stays on SANTOS, already the first SA name in descending order, and adding L
// moves down to SALVADOR.
TEST_F(GridSearchTest, FunctionKeysReorderByTheCurrentColumnAndMoveToTheEnds) {
    addNames();
    LookUpGrid grid(m_path, {"members", "statcode = ?", {"1"}, "idno"},
                    {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    grid.selectColumn(1);

    grid.press({{Qt::Key_F3}});
    EXPECT_EQ(grid.current("lastname"), "ABAD");
    EXPECT_EQ(grid.view.currentIndex().column(), 1);
    EXPECT_EQ(grid.model->index(1, 1).data().toString(), "CRUZ");

    grid.press({{Qt::Key_F4}});
    // The owner's filter stays: SAXON is not in it.
    EXPECT_EQ(grid.current("lastname"), "SANTOS");
    EXPECT_EQ(grid.model->index(1, 1).data().toString(), "SANCHEZ");

    grid.press({{Qt::Key_F6}});
    EXPECT_EQ(grid.current("lastname"), "ABAD");
    EXPECT_EQ(grid.viewRow(), 6);
    grid.press({{Qt::Key_F5}});
    EXPECT_EQ(grid.current("lastname"), "SANTOS");
    EXPECT_EQ(grid.viewRow(), 0);

    // The search follows the new order: the first SA... descending.
    grid.press({{Qt::Key_S}, {Qt::Key_A}});
    EXPECT_EQ(grid.current("lastname"), "SANTOS");
    grid.press({{Qt::Key_L}});
    EXPECT_EQ(grid.current("lastname"), "SALVADOR");
}

TEST_F(GridSearchTest, ReorderCanDropTheOwnersFilter) {
    addNames();
    LookUpGrid grid(m_path, {"members", "statcode = ?", {"1"}, "idno"},
                    {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    // With this set, reordering reads all eight members, so SAXON leads the descending order.
    grid.search->setDropFilterOnReorder(true);
    grid.selectColumn(1);
    grid.press({{Qt::Key_F4}});
    EXPECT_EQ(grid.current("lastname"), "SAXON");
    EXPECT_EQ(grid.data.recordCount(), 8);
}

TEST_F(GridSearchTest, HeadingClickReordersByThatColumn) {
    addNames();
    LookUpGrid grid(m_path, {"members"}, {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    // Emitting sectionClicked directly reaches the search the same way a click on the heading
    // would. The result is ascending order by Last Name, starting at ABAD.
    emit grid.view.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(grid.current("lastname"), "ABAD");
    EXPECT_EQ(grid.view.currentIndex().column(), 1);
    EXPECT_EQ(grid.model->index(2, 0).data().toString(), "000007"); // D'ANGELO third
}

TEST_F(GridSearchTest, EnterTakesTheRowTheGridShowsAndEscAsksToClose) {
    addNames();
    LookUpGrid grid(m_path, {"members"}, {{"idno", "I.D. No."}, {"lastname", "Last Name"}});
    QSignalSpy taken(grid.search, &GridSearch::rowTaken);
    QSignalSpy cancelled(grid.search, &GridSearch::cancelled);

    // Moving in the grid moves the data's current row too.
    grid.press({{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Return}});
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.at(0).at(0).toInt(), 2);
    EXPECT_EQ(grid.current("lastname"), "SANTOS");

    grid.press({{Qt::Key_Escape}});
    EXPECT_EQ(cancelled.size(), 1);
}

// The view shares a window with a line edit. A FocusOut with PopupFocusReason must not emit
// focusLost, while moving focus to the line edit must emit it once.
TEST_F(GridSearchTest, FocusGoingElsewhereInTheWindowIsReportedButAPopupIsNot) {
    addNames();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *view = new QTableView(&window);
    layout->addWidget(field);
    layout->addWidget(view);
    DataSource data(m_path, {"members"});
    ASSERT_TRUE(data.refresh());
    DataSourceModel model(data);
    auto *search = new GridSearch(view, &model);
    QSignalSpy lost(search, &GridSearch::focusLost);
    window.show();
    window.activateWindow();
    // Focus changes are delivered only in the active window, so the test waits for activation
    // before moving focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    view->setFocus();
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(view, &popup);
    EXPECT_EQ(lost.size(), 0);
    field->setFocus();
    EXPECT_EQ(lost.size(), 1);
}

TEST_F(GridSearchTest, TheLastRowOfALargeTableIsShownThoughRowsAreFetchedInBatches) {
    // A recursive query counts from 1 to 1000, and printf zero-fills each count to a six-digit
    // code with a matching AREA description.
    ASSERT_TRUE(m_db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 1000) INSERT INTO area (codes, Description) "
                          "SELECT printf('%06d', i), 'AREA ' || i FROM n"));
    LookUpGrid grid(m_path, {"area", {}, {}, "codes"},
                    {{"codes", "Code"}, {"Description", "Area"}});
    // The model fetches rows in batches, so it starts with fewer than the 1000 rows.
    EXPECT_LT(grid.model->rowCount(), 1000);

    // F6 must still reach the last code, 001000, at view row 999 and show its description there.
    grid.press({{Qt::Key_F6}});
    EXPECT_EQ(grid.current("codes"), "001000");
    EXPECT_EQ(grid.viewRow(), 999);
    EXPECT_EQ(grid.model->index(999, 1).data().toString(), "AREA 1000");

    TraceBuffer buffer;
    // With 1 as the second argument, codes are six digits wide. Typing 750 looks for 000750, which
    // is row 749 in codes order.
    grid.search->useDigitSearch(&buffer, 1);
    grid.press({{Qt::Key_7}, {Qt::Key_5}, {Qt::Key_0}});
    EXPECT_EQ(grid.viewRow(), 749);
}

// -- digit search ----------------------------------------------------------------------------

class DigitSearchTest : public GridSearchTest {
protected:
    // The codes sort in a different order from their descriptions, so a row found by code cannot
    // be the one reached by the grid's order alone.
    void addAreas() {
        addArea("000001", "MAIN");
        addArea("000002", "NORTH");
        addArea("000007", "SEVENTH");
        addArea("000012", "TWELFTH");
        addArea("000120", "HUNDRED TWENTY");
        addArea("123456", "FULL WIDTH");
    }
};

struct DigitCase {
    const char *name;
    std::vector<Key> keys;
    const char *caption;
    const char *codes; // the current row afterwards
};

// The grid is ordered by Description, so FULL WIDTH (123456) comes first and MAIN (000001), NORTH
// (000002) follow later. A seventh digit restarts the buffer, so 1234567 gives 000007. Down or
// Space clears the code; Down also moves one row on, from MAIN to NORTH, and empties the caption.
// 79 matches no code, so the grid rereads to its first row, 123456.
class DigitKeysTest : public DigitSearchTest, public ::testing::WithParamInterface<DigitCase> {};

// Each digit goes into the TraceBuffer. The caption shows the digits zero-filled to six after
// "Search Code: ", and the row with that code becomes current in both the data and the view.
TEST_P(DigitKeysTest, BuildsAZeroFilledCodeAndSelectsItsRow) {
    addAreas();
    LookUpGrid grid(m_path, {"area", {}, {}, "Description"});
    TraceBuffer buffer;
    grid.search->useDigitSearch(&buffer, 1);

    grid.press(GetParam().keys);

    EXPECT_EQ(grid.search->caption(), GetParam().caption);
    EXPECT_EQ(grid.current("codes"), GetParam().codes);
    EXPECT_EQ(grid.viewRow(), grid.data.position());
}

// Ordered by description: FULL WIDTH, HUNDRED TWENTY, MAIN, NORTH, SEVENTH, TWELFTH.
INSTANTIATE_TEST_SUITE_P(
    Keys, DigitKeysTest,
    ::testing::Values(
        DigitCase{"TwoDigits", {{Qt::Key_1}, {Qt::Key_2}}, "Search Code: 000012", "000012"},
        DigitCase{"KeypadDigits",
                  {keypad(Qt::Key_1), keypad(Qt::Key_2), keypad(Qt::Key_0)},
                  "Search Code: 000120",
                  "000120"},
        DigitCase{"FullWidth",
                  {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_4}, {Qt::Key_5}, {Qt::Key_6}},
                  "Search Code: 123456",
                  "123456"},
        DigitCase{"SeventhDigitStartsAgain",
                  {{Qt::Key_1},
                   {Qt::Key_2},
                   {Qt::Key_3},
                   {Qt::Key_4},
                   {Qt::Key_5},
                   {Qt::Key_6},
                   {Qt::Key_7}},
                  "Search Code: 000007",
                  "000007"},
        // The grid moves down one row after clearing; the next digit starts a new code.
        DigitCase{"DownStartsANewCode",
                  {{Qt::Key_1}, {Qt::Key_Down}, {Qt::Key_2}},
                  "Search Code: 000002",
                  "000002"},
        DigitCase{"DownClearsTheCaption", {{Qt::Key_1}, {Qt::Key_Down}}, "", "000002"},
        DigitCase{"SpaceStartsANewCode",
                  {{Qt::Key_1}, {Qt::Key_Space}, {Qt::Key_7}},
                  "Search Code: 000007",
                  "000007"},
        DigitCase{"NoMatchRereadsToTheFirstRow",
                  {{Qt::Key_7}, {Qt::Key_9}},
                  "Search Code: 000079",
                  "123456"}),
    [](const auto &info) { return std::string(info.param.name); });

// Both grids append to one TraceBuffer. A 1 typed in the area grid and a 2 in the member grid make
// 12, so the member search looks for 000012, which is CRUZ. Only clear() empties the buffer; after
// it, a 2 in the area grid finds 000002.
TEST_F(DigitSearchTest, TheBufferIsSharedByTheGridsOfOneWindow) {
    addAreas();
    addMember("000012", "CRUZ");
    addMember("000001", "ABAD");
    LookUpGrid areas(m_path, {"area", {}, {}, "Description"});
    LookUpGrid members(m_path, {"members", {}, {}, "lastname"});
    TraceBuffer buffer;
    areas.search->useDigitSearch(&buffer, 1);
    members.search->useDigitSearch(&buffer, 2);

    areas.press({{Qt::Key_1}});
    members.press({{Qt::Key_2}});
    EXPECT_EQ(members.search->caption(), "Search Code: 000012");
    EXPECT_EQ(members.current("lastname"), "CRUZ");

    // The owner clears it when a grid is opened.
    buffer.clear();
    areas.press({{Qt::Key_2}});
    EXPECT_EQ(areas.current("codes"), "000002");
}

// With 3 as the second argument, codes are eight wide, so 12 gives 00000012. Typing 3 to 8
// continues the buffer to 12345678, which is CREAM. A ninth digit, 0, passes the width and
// restarts the buffer, so the caption shows 00000000.
TEST_F(DigitSearchTest, ItemCodesAreEightWide) {
    addItem("00000012", "LIPSTICK");
    addItem("00000120", "POWDER");
    addItem("12345678", "CREAM");
    LookUpGrid grid(m_path, {"items", {}, {}, "itemname"});
    TraceBuffer buffer;
    grid.search->useDigitSearch(&buffer, 3);

    grid.press({{Qt::Key_1}, {Qt::Key_2}});
    EXPECT_EQ(grid.search->caption(), "Search Code: 00000012");
    EXPECT_EQ(grid.current("itemname"), "LIPSTICK");

    grid.press({{Qt::Key_3}, {Qt::Key_4}, {Qt::Key_5}, {Qt::Key_6}, {Qt::Key_7}, {Qt::Key_8}});
    EXPECT_EQ(grid.current("itemname"), "CREAM");
    grid.press({{Qt::Key_0}});
    EXPECT_EQ(grid.search->caption(), "Search Code: 00000000");
}

// Seven digits with width 6: the seventh restarts the buffer with only 7 in it, and filled(6)
// zero-pads that. append takes the width on each call, so the same buffer then grows to 70 against
// a width of 8.
TEST(TraceBufferTest, RestartsPastTheWidthAndFillsWithZeros) {
    TraceBuffer buffer;
    for (QChar d : QString("1234567"))
        buffer.append(d, 6);
    EXPECT_EQ(buffer.digits(), "7");
    EXPECT_EQ(buffer.filled(6), "000007");
    buffer.append('0', 8);
    EXPECT_EQ(buffer.filled(8), "00000070");
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
}

} // namespace
