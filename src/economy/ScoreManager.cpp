#include "economy/ScoreManager.h"

void ScoreManager::Start() {}
void ScoreManager::ADD_Coins(int) {}
void ScoreManager::ADD_XP(int) {}
void ScoreManager::ADD_Tip(int) {}
void ScoreManager::Sub_Coins(int) {}
void ScoreManager::Subtract_XP(int) {}
void ScoreManager::Check_XP() {}
