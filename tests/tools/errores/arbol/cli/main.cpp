#include <iostream>

int main() {
  std::cerr << "albor-cli: la orden %1 no existe\n";
  std::cout << "salida normal, no es un error\n";
  return 1;
}
