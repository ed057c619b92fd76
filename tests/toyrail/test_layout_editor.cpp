// The toy railway's editing history and drawing strokes without a display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toyrail/LayoutEditor.h"

using namespace toyrail;

namespace {

using Cells = std::vector<std::pair<int, int>>;

TEST(LayoutEditor, UndoAndRedoWalkEveryKindOfChangeBothWays) {
  Layout table;
  LoadDemoLayout(table, 1);
  LayoutEditor editor(table);
  editor.markSaved();
  std::vector<Layout> seen{table};
  // Each edit as the page makes it; the table after each is one step of the history.
  const std::vector<std::function<void()>> edits = {
      [&] {  // a stroke laying three straights
        editor.begin();
        for (int c = 3; c < 6; ++c) table.set(c, 0, 1);
        editor.commit();
      },
      [&] {  // the eraser on one cell
        editor.begin();
        table.set(0, 0, 0);
        editor.commit();
      },
      [&] {  // a marker dragged in several moves
        editor.begin();
        table.wind = {300, 200};
        table.wind = {310, 210};
        editor.commit();
      },
      [&] {  // a demo chosen
        Layout demo;
        LoadDemoLayout(demo, 3);
        editor.replace(demo);
      },
      [&] {  // a file read
        editor.replace(ParseLayoutText("1|1|1\r\nSRL=5\r\nSRT=6\r\n"));
      },
      [&] {  // the cleared table
        Layout empty;
        LoadDemoLayout(empty, 0);
        editor.replace(empty);
      },
  };
  for (const auto& edit : edits) {
    edit();
    seen.push_back(table);
  }
  for (std::size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(table, seen[i - 1]) << "undo to step " << i - 1;
  }
  EXPECT_FALSE(editor.undo());
  EXPECT_EQ(table, seen[0]);
  EXPECT_FALSE(editor.unsaved());
  for (std::size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(table, seen[i]) << "redo to step " << i;
  }
  EXPECT_FALSE(editor.redo());
  // A new change after an undo drops what could have been redone.
  editor.undo();
  editor.begin();
  table.set(6, 4, 13);
  editor.commit();
  EXPECT_FALSE(editor.canRedo());
  EXPECT_TRUE(editor.undo());
  EXPECT_EQ(table, seen[seen.size() - 2]);
}

TEST(LayoutEditor, WhatChangesNothingIsNoStep) {
  Layout table;
  LayoutEditor editor(table);
  editor.begin();
  table.set(2, 2, 0);  // the eraser on an empty cell
  editor.commit();
  editor.replace(table);  // the same table again
  editor.begin();
  table.sound = {1, 1};
  table.sound = kSoundParked;  // a marker dragged out and back
  editor.commit();
  EXPECT_FALSE(editor.canUndo());
  // A begin() inside an open change belongs to it: one step.
  editor.begin();
  table.set(0, 0, 1);
  editor.begin();
  table.set(1, 0, 1);
  editor.commit();
  EXPECT_FALSE(editor.open());
  editor.undo();
  EXPECT_EQ(table, Layout{});
}

TEST(LayoutEditor, TheUnsavedStateFollowsTheTableNotTheCountOfEdits) {
  Layout table;
  LayoutEditor editor(table);
  editor.markSaved();
  const auto lay = [&](int col, int kind) {
    editor.begin();
    table.set(col, 0, kind);
    editor.commit();
  };
  lay(0, 1);
  EXPECT_TRUE(editor.unsaved());
  editor.undo();
  EXPECT_FALSE(editor.unsaved()) << "undone back to the table as saved";
  editor.redo();
  lay(1, 1);
  editor.markSaved();  // saved with two straights
  EXPECT_FALSE(editor.unsaved());
  editor.undo();
  EXPECT_TRUE(editor.unsaved()) << "undone past the save";
  editor.redo();
  EXPECT_FALSE(editor.unsaved());
  // Laying what a cell already holds and then the same again leaves it saved.
  lay(1, 3);
  lay(1, 1);
  EXPECT_FALSE(editor.unsaved());
}

TEST(LayoutEditor, TheHistoryKeepsItsNewestSteps) {
  static_assert(LayoutEditor::kUndoSteps >= 100);
  Layout table;
  LayoutEditor editor(table, 3);
  for (int k = 1; k <= 5; ++k) {
    editor.begin();
    table.set(0, 0, k);
    editor.commit();
  }
  int undone = 0;
  while (editor.undo()) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(table.at(0, 0), 2) << "the oldest steps went";
  int redone = 0;
  while (editor.redo()) ++redone;
  EXPECT_EQ(redone, 3);
  EXPECT_EQ(table.at(0, 0), 5);
}

TEST(DrawingStroke, CellsEnteredBetweenTwoPointerPositions) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    Cells cells;
  };
  const Case cases[] = {
      {"inside one cell", 10, 10, 80, 80, {}},
      {"to the next cell", 80, 40, 90, 40, {{1, 0}}},
      {"a jump across a row", 40, 130, 560, 130, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
      {"back the other way", 600, 400, 100, 400, {{5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4}}},
      {"down a column", 43, 43, 43, 430, {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {"diagonal through a corner region", 80, 80, 100, 180, {{0, 1}, {1, 1}, {1, 2}}},
      {"in from the left of the table", -50, 40, 100, 40, {{0, 0}, {1, 0}}},
      {"out over the right edge", 500, 40, 700, 40, {{6, 0}}},
      {"outside all the way", -300, -20, 900, -20, {}},
      {"out and back in", 40, 40, 40, -40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CellsEntered(c.x0, c.y0, c.x1, c.y1), c.cells);
  }
  EXPECT_EQ(CellsEntered(40, -40, 40, 40), (Cells{{0, 0}})) << "coming back in";
  // Points no pointer gives still end quickly and within the table.
  for (const auto& [col, row] : CellsEntered(-2000000000, -5, 2000000000, 5)) EXPECT_TRUE(InGrid(col, row));
}

TEST(DrawingStroke, CellAtRoundsDownUnlikeAClickRule) {
  int col = 0, row = 0;
  EXPECT_FALSE(CellAt(-20, 10, col, row)) << "left of the table is no cell while drawing";
  EXPECT_TRUE(CellAt(86, 87, col, row));
  EXPECT_EQ(std::pair(col, row), std::pair(0, 1));
  EXPECT_FALSE(CellAt(609, 0, col, row));
  EXPECT_FALSE(CellAt(0, 435, col, row));
}

}  // namespace
