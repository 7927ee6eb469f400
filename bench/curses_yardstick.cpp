// The yardstick for start-up: a trivial curses program that takes the
// terminal, draws one screen of text in two colours, waits for a key and
// ends. kelvard's first screen is measured against its in the same run.

#include <curses.h>

int main() {
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_YELLOW, COLOR_RED);
    for (int row = 0; row < 25; ++row) {
        attrset(COLOR_PAIR(row == 3 ? 2 : 1));
        mvprintw(row, 0, " %-78s ", "A line of the trivial screen");
    }
    refresh();
    getch();
    endwin();
    return 0;
}
