// kelvara-cli: the calendar engine, the readings and the almanac data for terminals and scripts.
int main() { return 0; }
