// Rolvex: a railway-themed puzzle game collection.
#include "app/AppMain.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
