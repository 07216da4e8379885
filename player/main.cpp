#include "player_app.h"

CPlayerApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
