<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's Japanese translations as a later version might give them, in
     miniature: a text the program also words, in words of their own
     (tst_qt_translations, qtWordingWins). -->
<TS version="2.1" language="ja_JP">
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Off</source>
        <translation>片面</translation>
    </message>
</context>
</TS>
