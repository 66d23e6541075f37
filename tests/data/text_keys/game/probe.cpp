// A prompt over two lines and a getter, each asking for a key the language file lacks.
void Probe() {
  popups.ShowPrompt(u"OK_TXT",
                    u"PROBE_CODE_KEY", u"OK_TXT");
}
std::string GetProbeText() { return "PROBE_GETTER_KEY"; }
