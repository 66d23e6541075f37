// A prompt over two lines and a getter, each asking for a key the language file lacks; a
// constant naming a text, and a key built on a prefix no key of the language file has.
constexpr const char* kProbeCloseText = "PROBE";
void Probe() {
  popups.ShowPrompt(u"OK_TXT",
                    u"PROBE_CODE_KEY", u"OK_TXT");
  room.ShowTooltip("PROBE_FAMILY_" + name, 2.0f, 0);
}
std::string GetProbeText() { return "PROBE_GETTER_KEY"; }
