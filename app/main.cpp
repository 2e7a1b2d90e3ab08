#include "platform/engine/Log.h"
int main() { rs::Log::Info("roadside"); return 0; }
