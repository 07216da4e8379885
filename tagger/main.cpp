#include "tagger_app.h"

CTaggerApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
