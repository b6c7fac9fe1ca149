#pragma once
// The command line of the `tansy` executable.
namespace app {
int Main(int argc, char** argv);
}
