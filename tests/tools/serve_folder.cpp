// Serves the files of a folder on the loopback server until its standard input closes, for the
// desktop's screenshot test: prints the server's address first, then answers /PATH with the file
// at FOLDER/PATH. "{server}" in a .xml file becomes that address.
//   serve_folder FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/sim/loopback_server.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: serve_folder FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  sevens::sim::LoopbackServer server;
  const fs::path root = argv[1];
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    sevens::sim::ServedPath served;
    served.body = body.str();
    if (entry.path().extension() == ".xml") {
      for (std::size_t at; (at = served.body.find("{server}")) != std::string::npos;) {
        served.body.replace(at, 8, server.BaseUrl());
      }
    }
    server.Serve("/" + fs::relative(entry.path(), root).generic_string(), served);
  }
  std::printf("%s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
