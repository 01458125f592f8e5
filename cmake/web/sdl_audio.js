// SDL's audio back end calls these from its inline JavaScript, which cannot name what it uses.
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');
