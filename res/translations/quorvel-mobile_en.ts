<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Info über QuorvelMobile</source>
        <translation>About QuorvelMobile</translation>
    </message>
    <message>
        <source>QuorvelMobile Version %1</source>
        <translation>QuorvelMobile Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CActorAccessible</name>
    <message>
        <source>Drücken</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Erhöhen</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Verringern</source>
        <translation>Decrease</translation>
    </message>
</context>
<context>
    <name>CActorState</name>
    <message>
        <source>wird gesendet</source>
        <translation>sending</translation>
    </message>
    <message>
        <source>keine Antwort</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>angenommen an</source>
        <translation>assumed on</translation>
    </message>
    <message>
        <source>angenommen aus</source>
        <translation>assumed off</translation>
    </message>
</context>
<context>
    <name>CActorStateFile</name>
    <message>
        <source>größer als %1 Bytes</source>
        <translation>larger than %1 bytes</translation>
    </message>
    <message>
        <source>unvollständig</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>keine Zustandsdatei dieses Programms</source>
        <translation>not a state file of this program</translation>
    </message>
    <message>
        <source>Zeile %1: die Zahl der Einträge stimmt nicht</source>
        <translation>line %1: wrong number of entries</translation>
    </message>
    <message>
        <source>Zeile %1 ist kein Aktorzustand</source>
        <translation>line %1 is not an actor state</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>Zustandsdatei %1 nicht beachtet: %2</source>
        <translation>State file %1 ignored: %2</translation>
    </message>
</context>
<context>
    <name>CCommandLine</name>
    <message>
        <source>%1 (siehe --help)</source>
        <extracomment>After a mistake on the command line; %1 is what was wrong.</extracomment>
        <translation>%1 (see --help)</translation>
    </message>
    <message>
        <source>Aufruf: %1 [Optionen] [projekt.qvx]</source>
        <extracomment>The first line of --help; %1 is the program&apos;s name.</extracomment>
        <translation>Usage: %1 [options] [project.qvx]</translation>
    </message>
    <message>
        <source>Fernbedienung für Funkaktoren über ein Quorvel Q-40</source>
        <translation>Remote control for radio actors through a Quorvel Q-40</translation>
    </message>
    <message>
        <source>Zeigt diese Hilfe.</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>Zeigt die Version.</source>
        <translation>Shows the version.</translation>
    </message>
    <message>
        <source>Öffnet die eigene Kopie des Beispielhauses (beim ersten Mal angelegt).</source>
        <translation>Opens your own copy of the example house (made the first time).</translation>
    </message>
    <message>
        <source>Qt-Plattform: xcb, wayland, linuxfb, eglfs oder offscreen (vnc: siehe Handbuch).</source>
        <translation>Qt platform: xcb, wayland, linuxfb, eglfs or offscreen (vnc: see the manual).</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>Vollbild ohne Menü und ohne Editiermodus, für Wandpanels (Strg+Alt+Q beendet).</source>
        <translation>Full screen without the menu and without edit mode, for wall panels (Ctrl+Alt+Q quits).</translation>
    </message>
    <message>
        <source>projekt</source>
        <translation>project</translation>
    </message>
    <message>
        <source>Projektdatei (.qvx), die geöffnet wird</source>
        <translation>The project file (.qvx) to open</translation>
    </message>
    <message>
        <source>[projekt.qvx]</source>
        <translation>[project.qvx]</translation>
    </message>
    <message>
        <source>nur eine Projektdatei, bitte</source>
        <translation>only one project file, please</translation>
    </message>
    <message>
        <source>--example öffnet das Beispielhaus, keine weitere Projektdatei</source>
        <translation>--example opens the example house, no other project file</translation>
    </message>
    <message>
        <source>Läuft ohne Anzeige als Server der Fernbedienung im Netz (Projekt wie sonst; beendet mit SIGTERM).</source>
        <translation>Runs without a display as the server of the network remote (the project as usual; SIGTERM ends it).</translation>
    </message>
    <message>
        <source>Gibt einen neuen Kopplungscode und die Adresse des laufenden Servers aus.</source>
        <translation>Prints a new pairing code and the address of the running server.</translation>
    </message>
    <message>
        <source>TCP-Port der Fernbedienung im Netz (Standard 8042).</source>
        <translation>TCP port of the network remote (default 8042).</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>--port braucht eine Portnummer von 1 bis 65535</source>
        <translation>--port needs a port number from 1 to 65535</translation>
    </message>
    <message>
        <source>--pair fragt nur den laufenden Server, ohne weitere Angaben</source>
        <translation>--pair only asks the running server and takes nothing else</translation>
    </message>
    <message>
        <source>--serve läuft ohne Anzeige, --kiosk braucht eine</source>
        <translation>--serve runs without a display, --kiosk needs one</translation>
    </message>
    <message>
        <source>Entfernt die gekoppelten Geräte dieses Namens aus dem laufenden Server; ihre offenen Seiten werden getrennt.</source>
        <translation>Removes the paired devices of this name from the running server; their open pages are disconnected.</translation>
    </message>
    <message>
        <source>gerät</source>
        <translation>device</translation>
    </message>
    <message>
        <source>--revoke braucht den Namen eines Geräts</source>
        <translation>--revoke needs the name of a device</translation>
    </message>
    <message>
        <source>--revoke fragt nur den laufenden Server, ohne weitere Angaben</source>
        <translation>--revoke only asks the running server and takes nothing else</translation>
    </message>
</context>
<context>
    <name>CCommandTable</name>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Editiermodus</source>
        <translation>Edit Mode</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Alle Objekte in den Plan holen</source>
        <translation>Bring All Objects into the Plan</translation>
    </message>
    <message>
        <source>Über QuorvelMobile...</source>
        <translation>About QuorvelMobile...</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>Connect...</translation>
    </message>
    <message>
        <source>Fernbedienung im Netz...</source>
        <translation>Network Remote...</translation>
    </message>
    <message>
        <source>Plan an Fenster anpassen</source>
        <translation>Fit Plan to Window</translation>
    </message>
    <message>
        <source>Planrahmen...</source>
        <translation>Plan Frame...</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>verschieben</source>
        <translation>Move To</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Schalter</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Dimmer</source>
        <translation>Dimmer</translation>
    </message>
    <message>
        <source>Raum Hinzufügen</source>
        <translation>Add Room</translation>
    </message>
    <message>
        <source>Raum löschen</source>
        <translation>Delete Room</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Objekt einfügen</source>
        <translation>Insert Object</translation>
    </message>
    <message>
        <source>Heimkehr und Nacht...</source>
        <translation>Home and Night...</translation>
    </message>
    <message>
        <source>Raum abgleichen</source>
        <translation>Sync room</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Gemerkte Stufe</source>
        <translation>Remembered level</translation>
    </message>
</context>
<context>
    <name>CConnectDlg</name>
    <message>
        <source>Es konnte keine Verbindung zum Gerät aufgebaut werden! (Q-40 FW &gt;= 2.11 erforderlich!)</source>
        <translation>Could not connect to the device! (Q-40 FW &gt;= 2.11 required!)</translation>
    </message>
    <message>
        <source>Im Demo Modus können keine Komponenten gesteuert werden!</source>
        <translation>In demo mode no components can be controlled!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>IP-Adresse eines Quorvel Q-40:</source>
        <translation>IP address of a Quorvel Q-40:</translation>
    </message>
    <message>
        <source>(Q-40 Firmware &gt;= 2.11 erforderlich!)</source>
        <translation>(Q-40 firmware &gt;= 2.11 required!)</translation>
    </message>
</context>
<context>
    <name>CDesignerCommands</name>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Verschieben</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Alle Objekte in den Plan holen</source>
        <translation>Bring All Objects into the Plan</translation>
    </message>
</context>
<context>
    <name>CDialogControls</name>
    <message>
        <source>Quorvel Files:*.bmp (*.bmp)</source>
        <translation>Quorvel Files:*.bmp (*.bmp)</translation>
    </message>
    <message>
        <source>All Files:*.* (*)</source>
        <translation>All Files:*.* (*)</translation>
    </message>
</context>
<context>
    <name>CEditCommands</name>
    <message>
        <source>Objekt einfügen</source>
        <translation>Insert Object</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Verschieben nach %1</source>
        <translation>Move to %1</translation>
    </message>
    <message>
        <source>Kopieren nach %1</source>
        <translation>Copy to %1</translation>
    </message>
    <message>
        <source>Raumeigenschaften</source>
        <translation>Room Properties</translation>
    </message>
    <message>
        <source>Raum Hinzufügen</source>
        <translation>Add Room</translation>
    </message>
    <message>
        <source>Raum löschen</source>
        <translation>Delete Room</translation>
    </message>
    <message>
        <source>Gateway-Adresse ändern</source>
        <translation>Change Gateway Address</translation>
    </message>
</context>
<context>
    <name>CEditMenu</name>
    <message>
        <source>%1: %2</source>
        <extracomment>An undo or redo menu item: %1 is &quot;Rückgängig&quot; or &quot;Wiederholen&quot;, %2 the step it takes back or again.</extracomment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>CFileCommands</name>
    <message>
        <source>Datei kann nicht gespeichert werden!</source>
        <translation>The file cannot be saved!</translation>
    </message>
    <message>
        <source>Datei kann nicht geladen werden:
%1</source>
        <translation>The file cannot be loaded:
%1</translation>
    </message>
    <message>
        <source>Wollen Sie die Änderungen speichern</source>
        <translation>Do you want to save your changes?</translation>
    </message>
    <message>
        <source>Projektdatei kann nicht geladen werden: %1</source>
        <translation>Cannot load the project file: %1</translation>
    </message>
    <message>
        <source>Quorvel Files:*.qvx (*.qvx)</source>
        <translation>Quorvel Files:*.qvx (*.qvx)</translation>
    </message>
    <message>
        <source>All Files:*.* (*)</source>
        <translation>All Files:*.* (*)</translation>
    </message>
    <message>
        <source>Die Dateien der Installation bleiben, wie sie sind:
%1
Bitte wählen Sie einen anderen Namen.</source>
        <translation>The installed files stay as they are:
%1
Please choose another name.</translation>
    </message>
</context>
<context>
    <name>CGatewayLink</name>
    <message>
        <source>Aktoren senden an eine Adresse dieses Rechners, an der QuorvelMobile selbst den Port 7042 belegt: ihre Befehle kommen nur zum Programm selbst zurück und werden nie bestätigt. Bitte in den Objekteigenschaften die Adresse des Quorvel Q-40 eintragen.</source>
        <translation>Some actors send to an address of this computer on which QuorvelMobile itself holds port 7042: their commands only come back to the program and are never confirmed. Please enter the address of the Quorvel Q-40 in their object properties.</translation>
    </message>
    <message>
        <source>Die Aktoren dieses Projekts senden an %1, das Gateway antwortet aber unter %2. Sollen alle Aktoren mit der Adresse %1 auf %2 umgestellt werden?</source>
        <translation>This project&apos;s actors send to %1, but the gateway answers at %2. Should all actors with the address %1 be switched to %2?</translation>
    </message>
    <message>
        <source>unter „%1“ antwortet kein Gateway; neue Versuche im Hintergrund</source>
        <translation>no gateway answers at &quot;%1&quot;; retrying in the background</translation>
    </message>
    <message>
        <source>Aktoren nennen eine Adresse dieses Rechners, an der das Programm selbst den Port 7042 belegt; ihre Frames kommen nur zu ihm zurück und werden nie bestätigt</source>
        <translation>actors name an address of this machine, where the program itself holds port 7042; their frames only come back to it and are never confirmed</translation>
    </message>
</context>
<context>
    <name>CHub</name>
    <message>
        <source>Kein laufender Server gefunden (quorvel-mobile --serve): %1</source>
        <translation>No running server found (quorvel-mobile --serve): %1</translation>
    </message>
    <message>
        <source>Code: %1 (%2 Minuten gültig, für ein Gerät)</source>
        <translation>Code: %1 (valid for %2 minutes, for one device)</translation>
    </message>
    <message>
        <source>Adresse: %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Kein gekoppeltes Gerät heißt „%1“ (gekoppelt: %2)</source>
        <translation>No paired device is called “%1” (paired: %2)</translation>
    </message>
    <message numerus="yes">
        <source>„%1“ entfernt (%n Gerät(e)), offene Seiten getrennt</source>
        <extracomment>%n devices of the name %1 were forgotten; their open pages are closed at once.</extracomment>
        <translation>
            <numerusform>“%1” removed (%n device), its open pages disconnected</numerusform>
            <numerusform>“%1” removed (%n devices), their open pages disconnected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>QuorvelMobile – Demo[*]</source>
        <translation>QuorvelMobile – Demo[*]</translation>
    </message>
    <message>
        <source>QuorvelMobile – Gateway nicht erreichbar[*]</source>
        <translation>QuorvelMobile – Gateway Unreachable[*]</translation>
    </message>
    <message>
        <source>QuorvelMobile[*]</source>
        <translation>QuorvelMobile[*]</translation>
    </message>
</context>
<context>
    <name>CObjectPropertiesDlg</name>
    <message>
        <source>Objekt Eigenschaften</source>
        <translation>Object Properties</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>System:</source>
        <translation>System:</translation>
    </message>
    <message>
        <source>Hauscode:</source>
        <translation>House code:</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Quorvel IP:</source>
        <translation>Quorvel IP:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CPanelDlg</name>
    <message>
        <source>Nachts dunkel</source>
        <translation>Dark at night</translation>
    </message>
    <message>
        <source>Heimkehr und Nacht</source>
        <translation>Home and Night</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>never</translation>
    </message>
    <message>
        <source>Zurück zum ersten Raum nach:</source>
        <translation>Back to the first room after:</translation>
    </message>
    <message>
        <source>von:</source>
        <translation>from:</translation>
    </message>
    <message>
        <source>bis:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Ein Tippen weckt den Bildschirm und schaltet nichts.</source>
        <translation>A tap wakes the screen and switches nothing.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CPictureDlg</name>
    <message>
        <source>Bild On OK</source>
        <translation>Picture: on, confirmed</translation>
    </message>
    <message>
        <source>Bild On sende</source>
        <translation>Picture: on, sending</translation>
    </message>
    <message>
        <source>Bild Off OK</source>
        <translation>Picture: off, confirmed</translation>
    </message>
    <message>
        <source>Bild Off sende</source>
        <translation>Picture: off, sending</translation>
    </message>
    <message>
        <source>Bild Status OK</source>
        <translation>Picture: status good</translation>
    </message>
    <message>
        <source>Bild Status nicht OK</source>
        <translation>Picture: status bad</translation>
    </message>
    <message>
        <source>Suchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Vorschau:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Bilddatei</source>
        <translation>Picture file</translation>
    </message>
</context>
<context>
    <name>CPlanAnnouncer</name>
    <message>
        <source>%1: %2</source>
        <extracomment>What a screen reader says when the state of the actor it is on changes: name, state.</extracomment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>CPlanFrameDlg</name>
    <message>
        <source>Planrahmen</source>
        <translation>Plan Frame</translation>
    </message>
    <message>
        <source>Größe des Plans in Pixeln:</source>
        <translation>Size of the plan in pixels:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 (Fenster)</source>
        <translation>%1 (window)</translation>
    </message>
</context>
<context>
    <name>CProjectDocument</name>
    <message>
        <source>Unbekannt%1</source>
        <translation>Unnamed%1</translation>
    </message>
    <message>
        <source>Kopie von %1</source>
        <translation>Copy of %1</translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>%1: beginnt mit der UTF-8-Kennung, ist aber kein UTF-8; als Latin-1 gelesen.</source>
        <translation>%1: starts with the UTF-8 byte order mark but is not UTF-8; read as Latin-1.</translation>
    </message>
</context>
<context>
    <name>CRecoveryOffer</name>
    <message>
        <source>einem neuen Projekt</source>
        <translation>a new project</translation>
    </message>
    <message>
        <source>Es gibt ungesicherte Änderungen an %1 vom %2: wiederherstellen?</source>
        <translation>There are unsaved changes to %1 from %2. Restore them?</translation>
    </message>
    <message>
        <source>Wiederherstellung nicht lesbar: %1</source>
        <translation>Cannot read the recovery copy: %1</translation>
    </message>
</context>
<context>
    <name>CRoomPropertiesDlg</name>
    <message>
        <source>Hintergrund Eigenschaften</source>
        <translation>Background Properties</translation>
    </message>
    <message>
        <source>Raumname:</source>
        <translation>Room name:</translation>
    </message>
    <message>
        <source>Hintergrundbild-Datei:</source>
        <translation>Background picture file:</translation>
    </message>
    <message>
        <source>Suchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Vorschau:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CSendAgain</name>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Stufe %1</source>
        <translation>Level %1</translation>
    </message>
</context>
<context>
    <name>CSettingsDlg</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Sende-Timeout:</source>
        <translation>Send timeout:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Retries:</source>
        <translation>Retries:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CUserPrompts</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>CWebRemote</name>
    <message>
        <source>de</source>
        <translation>en</translation>
    </message>
    <message>
        <source>QuorvelMobile</source>
        <translation>QuorvelMobile</translation>
    </message>
    <message>
        <source>Dieses Gerät koppeln</source>
        <translation>Pair This Device</translation>
    </message>
    <message>
        <source>Geben Sie den sechsstelligen Code ein, den das Bedienfeld unter „Extras“ → „Fernbedienung im Netz...“ zeigt, oder den „quorvel-mobile --pair“ auf dem Server ausgibt.</source>
        <translation>Enter the six-digit code that the panel shows under “Tools” → “Network Remote...”, or the one that “quorvel-mobile --pair” prints on the server.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Name dieses Geräts</source>
        <translation>Name of this device</translation>
    </message>
    <message>
        <source>z. B. Handy Küche</source>
        <translation>e.g. Kitchen phone</translation>
    </message>
    <message>
        <source>Koppeln</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>Der Code stimmt nicht oder ist abgelaufen.</source>
        <translation>The code is wrong or has expired.</translation>
    </message>
    <message>
        <source>Zu viele Versuche. Bitte warten Sie eine Minute.</source>
        <translation>Too many attempts. Please wait a minute.</translation>
    </message>
    <message>
        <source>Das Koppeln ist fehlgeschlagen.</source>
        <translation>Pairing failed.</translation>
    </message>
    <message>
        <source>Verbindung getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Verbindung wird hergestellt...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Räume</source>
        <translation>Rooms</translation>
    </message>
    <message>
        <source>Dieses Projekt hat noch keine Räume.</source>
        <translation>This project has no rooms yet.</translation>
    </message>
    <message>
        <source>Das Bedienfeld ist im Editiermodus.</source>
        <translation>The panel is in edit mode.</translation>
    </message>
    <message>
        <source>noch keine Antwort</source>
        <translation>no answer yet</translation>
    </message>
    <message>
        <source>erreichbar</source>
        <translation>reachable</translation>
    </message>
    <message>
        <source>bestätigt</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <source>wird gesendet</source>
        <translation>sending</translation>
    </message>
    <message>
        <source>fehlgeschlagen</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Stufe %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Heller</source>
        <translation>Brighter</translation>
    </message>
    <message>
        <source>Dunkler</source>
        <translation>Darker</translation>
    </message>
    <message>
        <source>Der letzte Befehl wird noch gesendet.</source>
        <translation>The last command is still being sent.</translation>
    </message>
</context>
<context>
    <name>CWebRemoteDlg</name>
    <message>
        <source>Fernbedienung im Netz</source>
        <translation>Network Remote</translation>
    </message>
    <message>
        <source>Fernbedienung im Netz einschalten</source>
        <translation>Turn on the network remote</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Adresse:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Gerät koppeln</source>
        <translation>Pair a Device</translation>
    </message>
    <message>
        <source>Einmal-Code:</source>
        <translation>One-time code:</translation>
    </message>
    <message>
        <source>Neuer Code</source>
        <translation>New Code</translation>
    </message>
    <message>
        <source>Gekoppelte Geräte</source>
        <translation>Paired Devices</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Port %1 lässt sich nicht öffnen: %2</source>
        <translation>Cannot open port %1: %2</translation>
    </message>
    <message>
        <source>(aus: nichts im Netz wartet auf Verbindungen)</source>
        <translation>(off: nothing on the network listens for connections)</translation>
    </message>
    <message>
        <source>QR-Code der Adresse %1</source>
        <translation>QR code for %1</translation>
    </message>
    <message>
        <source>Abgelaufen oder benutzt</source>
        <translation>Expired or used</translation>
    </message>
    <message>
        <source>Gültig noch %1:%2 für ein Gerät</source>
        <translation>Valid for another %1:%2, for one device</translation>
    </message>
    <message>
        <source>%1 (zuletzt gesehen %2)</source>
        <translation>%1 (last seen %2)</translation>
    </message>
</context>
<context>
    <name>ExampleCopy</name>
    <message>
        <source>Das Beispielhaus ist nicht installiert: %1</source>
        <translation>The example house is not installed: %1</translation>
    </message>
    <message>
        <source>Der Ordner für die Kopie des Beispielhauses kann nicht angelegt werden: %1</source>
        <translation>Cannot create the folder for the copy of the example house: %1</translation>
    </message>
    <message>
        <source>Das Beispielhaus kann nicht nach %1 kopiert werden: %2</source>
        <translation>Cannot copy the example house to %1: %2</translation>
    </message>
    <message>
        <source>Das Beispielhaus wird als eigene Kopie geöffnet: %1</source>
        <translation>Opening the example house as your own copy: %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Die Einstellungsdatei %1 ist keine gewöhnliche Datei oder größer als 1 MiB und lässt sich nicht beiseite legen; es gelten die Voreinstellungen.</source>
        <translation>The settings file %1 is not a regular file or is larger than 1 MiB, and it cannot be moved aside; the defaults apply.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei %1 ist keine gewöhnliche Datei oder größer als 1 MiB und liegt jetzt unter %2; es gelten die Voreinstellungen.</source>
        <translation>The settings file %1 is not a regular file or is larger than 1 MiB, and it has been moved to %2; the defaults apply.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Warnung: Die VNC-Plattform von Qt nimmt Verbindungen aus dem ganzen Netz ohne Passwort an; wer diesen Rechner erreicht, kann das Haus schalten.</source>
        <translation>Warning: Qt&apos;s VNC platform accepts connections from the whole network without a password; anyone who can reach this computer can switch the house.</translation>
    </message>
</context>
</TS>
