<?php
// Receiver of the bug reports the game sends from its pause panel.
//
// Accepts only a POST of the nine form fields the game sends (id, type, blt, devices,
// numpoint, numplayers, version, report, username), refuses bodies over 32 KiB (413) and more
// than five reports a minute from one address (429), and stores each report as one row of an
// SQLite database with the time it arrived (UTC). Answers 200 "ok" once the row is stored.
//
// The database file is named by the FastCGI parameter VELMORA_REPORTS_DB; keep it outside the
// served tree. Addresses are kept only as salted hashes, and only for the rate limit's minute.

const FIELDS = ['id', 'type', 'blt', 'devices', 'numpoint', 'numplayers', 'version', 'report', 'username'];
const MAX_BODY = 32768;
const MAX_FIELD = 12000;
const PER_MINUTE = 5;

function answer(int $status, string $text, array $headers = []): void {
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    foreach ($headers as $h) header($h);
    echo $text, "\n";
    exit;
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    answer(405, 'only POST', ['Allow: POST']);
}
if ((int)($_SERVER['CONTENT_LENGTH'] ?? 0) > MAX_BODY) {
    answer(413, 'report too large');
}
$row = [];
foreach (FIELDS as $name) {
    $value = $_POST[$name] ?? null;
    if (!is_string($value)) answer(400, 'missing field: ' . $name);
    if (strlen($value) > MAX_FIELD) answer(413, 'field too large: ' . $name);
    $row[$name] = $value;
}
if (count($_POST) !== count(FIELDS)) answer(400, 'unexpected fields');
if ($row['report'] === '') answer(400, 'empty report');

$file = getenv('VELMORA_REPORTS_DB') ?: ($_SERVER['VELMORA_REPORTS_DB'] ?? '');
if ($file === '') answer(500, 'receiver not configured');

// The reports, their journal and the senders' traces are readable by this user only.
umask(0077);
try {
    $db = new PDO('sqlite:' . $file, null, null, [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);
    $db->exec('PRAGMA busy_timeout = 2000');
    $db->exec('PRAGMA journal_mode = WAL');
    $db->exec('CREATE TABLE IF NOT EXISTS reports (received TEXT NOT NULL, id TEXT, type TEXT,'
        . ' blt TEXT, devices TEXT, numpoint TEXT, numplayers TEXT, version TEXT, report TEXT,'
        . ' username TEXT)');
    $db->exec('CREATE TABLE IF NOT EXISTS recent (sender TEXT NOT NULL, at INTEGER NOT NULL)');
    $db->exec('CREATE TABLE IF NOT EXISTS salt (value TEXT NOT NULL)');

    $db->beginTransaction();
    $salt = $db->query('SELECT value FROM salt LIMIT 1')->fetchColumn();
    if ($salt === false) {
        $salt = bin2hex(random_bytes(16));
        $db->prepare('INSERT INTO salt (value) VALUES (?)')->execute([$salt]);
    }
    $now = time();
    $sender = hash('sha256', $salt . ($_SERVER['REMOTE_ADDR'] ?? ''));
    $db->prepare('DELETE FROM recent WHERE at <= ?')->execute([$now - 60]);
    $count = $db->prepare('SELECT COUNT(*) FROM recent WHERE sender = ?');
    $count->execute([$sender]);
    if ((int)$count->fetchColumn() >= PER_MINUTE) {
        $db->commit();
        answer(429, 'too many reports, try again in a minute', ['Retry-After: 60']);
    }
    $db->prepare('INSERT INTO recent (sender, at) VALUES (?, ?)')->execute([$sender, $now]);
    $insert = $db->prepare('INSERT INTO reports (received, id, type, blt, devices, numpoint,'
        . ' numplayers, version, report, username) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)');
    $insert->execute(array_merge([gmdate('Y-m-d\TH:i:s\Z', $now)], array_values($row)));
    $db->commit();
} catch (Throwable $e) {
    error_log('sendreport: ' . $e->getMessage());
    answer(500, 'report not stored');
}
answer(200, 'ok');
